/*
 * Builds a table of component classes, with the properties, defaults and size of each, and answers
 * look-ups in it. Small functions make one property each; Control merges those a class adds with
 * those all controls share, and StandardClassDescriptions puts the classes together. The table is
 * built on the first call of DescriptionOf and then kept, so the references and pointers handed
 * out stay valid while the program runs. Names are matched exactly, letter case included, and an
 * unknown class gets the description of a plain control instead of an error.
 */
#include "platform/ide/class_descriptions.h"

#include <algorithm>

#include "platform/ide/property_values.h"

namespace ide {

namespace {

using K = TPropertyKind;

// The braces here and below fill a description in order: name, kind, default value, element names,
// sub-properties. The last two stay empty for kinds that have neither.
TPropertyDescription Integer(std::string name, std::int64_t value = 0) {
    return {std::move(name), K::Integer, TFormValue::OfInteger(value), {}, {}};
}
TPropertyDescription String(std::string name, std::string value = {}) {
    return {std::move(name), K::String, TFormValue::OfString(std::move(value)), {}, {}};
}
// The default is held as the identifier True or False, not as a number, and the two names are not
// listed as elements.
TPropertyDescription Boolean(std::string name, bool value) {
    return {
        std::move(name), K::Boolean, TFormValue::OfIdentifier(value ? "True" : "False"), {}, {}};
}
TPropertyDescription Enumeration(std::string name, std::vector<std::string> elements,
                                 std::string value) {
    // Nothing here compares value with elements, so a default must be spelled exactly like one of
    // them.
    return {std::move(name),
            K::Enumeration,
            TFormValue::OfIdentifier(std::move(value)),
            std::move(elements),
            {}};
}
// elements names everything the set may hold, value what it holds by default; an empty value is an
// empty set.
TPropertyDescription Set(std::string name, std::vector<std::string> elements,
                         std::vector<std::string> value) {
    return {std::move(name), K::Set, TFormValue::OfSet(std::move(value)), std::move(elements), {}};
}
TPropertyDescription Color(std::string name, std::string value) {
    return {std::move(name), K::Color, TFormValue::OfIdentifier(std::move(value)), {}, {}};
}
TPropertyDescription Class(std::string name, std::vector<TPropertyDescription> subProperties) {
    // Such a property has no default of its own; the defaults are those of its sub-properties.
    return {std::move(name), K::Class, {}, {}, std::move(subProperties)};
}
TPropertyDescription Strings(std::string name) {
    return {std::move(name), K::Strings, TFormValue::OfStringList({}), {}, {}};
}
TPropertyDescription Component(std::string name) {
    return {std::move(name), K::Component, TFormValue::OfIdentifier(""), {}, {}};
}
TPropertyDescription Event(std::string name) {
    return {std::move(name), K::Event, TFormValue::OfIdentifier(""), {}, {}};
}

// These lists are filled during static initialization and copied into the table on the first
// DescriptionOf call. That call must therefore not come from a static initializer in another file,
// which may run before them.
const std::vector<std::string> kAligns = {"alNone", "alTop",   "alBottom",
                                          "alLeft", "alRight", "alClient"};
const std::vector<std::string> kAnchors = {"akLeft", "akTop", "akRight", "akBottom"};

TPropertyDescription Font() {
    // Height is computed from the same constant as Size, so the two defaults describe one font and
    // change together. Sub-properties are written in alphabetical order by hand, since the sort in
    // Control reaches only the top level.
    return Class("Font", {Color("Color", "clWindowText"),
                          Integer("Height", FontHeightOfSize(kDefaultFontSize)),
                          String("Name", "MS Sans Serif"), Integer("Size", kDefaultFontSize),
                          Set("Style", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}, {})});
}

TPropertyDescription Constraints() {
    return Class("Constraints", {Integer("MaxHeight"), Integer("MaxWidth"), Integer("MinHeight"),
                                 Integer("MinWidth")});
}

// The properties of every control, and what a class adds, merged into the alphabetical order
// a property pane lists them in.
std::vector<TPropertyDescription> Control(std::vector<TPropertyDescription> own, int width,
                                          int height) {
    // Height and Width take the size passed in as their defaults; the other defaults are the same
    // for each control.
    std::vector<TPropertyDescription> all = {
        Enumeration("Align", kAligns, "alNone"),
        Set("Anchors", kAnchors, {"akLeft", "akTop"}),
        Constraints(),
        Boolean("Enabled", true),
        Font(),
        Integer("Height", height),
        String("Hint"),
        Integer("Left"),
        String("Name"),
        Boolean("ShowHint", false),
        Integer("Tag"),
        Integer("Top"),
        Boolean("Visible", true),
        Integer("Width", width),
    };
    // own is this function's private copy and is not used again, so its elements can be moved out.
    for (TPropertyDescription& property : own) all.push_back(std::move(property));
    // For TButton this puts Cancel and Caption between Anchors and Constraints. A class must not
    // add a name from the common list: both entries would stay, the common one first, and
    // FindProperty would return only that one.
    std::stable_sort(all.begin(), all.end(),
                     [](const TPropertyDescription& a, const TPropertyDescription& b) {
                         return a.Name < b.Name;
                     });
    return all;
}

TClassDescription ControlClass(std::string name, bool container, int width, int height,
                               std::vector<TPropertyDescription> own) {
    // The size goes in twice, as the size of the class and as the defaults of its Width and
    // Height, which keeps the two equal.
    return {std::move(name), container, width, height, Control(std::move(own), width, height)};
}

}  // namespace

// Accepts a plain name or one level of nesting. "Font.Size" is split at the dot, Font is found
// among the properties and Size among its sub-properties. The pointer refers into this description
// and lives no longer than it does.
const TPropertyDescription* TClassDescription::FindProperty(std::string_view name) const {
    const std::size_t dot = name.find('.');
    // Without a dot the length is npos, and substr then takes the whole name.
    const std::string_view head = name.substr(0, dot);
    for (const TPropertyDescription& property : Properties) {
        if (property.Name != head) continue;
        if (dot == std::string_view::npos) return &property;
        const std::string_view tail = name.substr(dot + 1);
        for (const TPropertyDescription& sub : property.SubProperties) {
            if (sub.Name == tail) return &sub;
        }
        // Property names are unique within a class, so once the head has matched no later property
        // can supply the missing sub-property.
        return nullptr;
    }
    return nullptr;
}

static std::vector<TClassDescription> StandardClassDescriptions() {
    // Each of these is shared by several classes so that its default is written once; a call makes
    // a new object because every class holds its own copy.
    const auto caption = [] { return String("Caption"); };
    const auto color = [] { return Color("Color", "clBtnFace"); };
    const auto onClick = [] { return Event("OnClick"); };
    const auto tabOrder = [] { return Integer("TabOrder", -1); };
    const auto text = [] { return String("Text"); };
    // TForm does not go through ControlClass, which uses one size for both purposes: its class
    // size is 0 by 0 while its Width and Height default to 435 and 300. TTimer and TMainMenu
    // bypass Control as well, so they have no Align, Font or Visible, and their properties must be
    // listed in alphabetical order by hand. In the other entries the order does not matter, since
    // Control sorts them.
    return {
        {"TForm", true, 0, 0,
         Control({Enumeration("BorderStyle",
                              {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow",
                               "bsSizeToolWin"},
                              "bsSizeable"),
                  Set("BorderIcons", {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"},
                      {"biSystemMenu", "biMinimize", "biMaximize"}),
                  caption(), Integer("ClientHeight", 273), Integer("ClientWidth", 427), color(),
                  Event("OnCreate"), Event("OnShow"),
                  Enumeration("Position",
                              {"poDesigned", "poDefault", "poScreenCenter", "poMainFormCenter"},
                              "poDesigned")},
                 435, 300)},
        ControlClass("TButton", false, 75, 25,
                     {caption(), Boolean("Default", false), Boolean("Cancel", false),
                      Integer("ModalResult"), onClick(), tabOrder()}),
        ControlClass("TLabel", false, 32, 13,
                     {Boolean("AutoSize", true), caption(), color(), Component("FocusControl"),
                      onClick(), Boolean("WordWrap", false)}),
        ControlClass("TEdit", false, 121, 21,
                     {color(), Integer("MaxLength"), Event("OnChange"), Boolean("ReadOnly", false),
                      tabOrder(), text()}),
        ControlClass("TMemo", false, 185, 89,
                     {color(), Strings("Lines"), Event("OnChange"), Boolean("ReadOnly", false),
                      Enumeration("ScrollBars", {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"},
                                  "ssNone"),
                      tabOrder(), Boolean("WordWrap", true)}),
        ControlClass("TCheckBox", false, 97, 17,
                     {caption(), Boolean("Checked", false), onClick(), tabOrder()}),
        ControlClass("TRadioButton", false, 113, 17,
                     {caption(), Boolean("Checked", false), onClick(), tabOrder()}),
        ControlClass("TListBox", false, 121, 97,
                     {color(), Integer("ItemHeight", 13), Strings("Items"), onClick(),
                      Boolean("Sorted", false), tabOrder()}),
        ControlClass("TComboBox", false, 145, 21,
                     {color(), Strings("Items"), Event("OnChange"), Boolean("Sorted", false),
                      Enumeration("Style",
                                  {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed",
                                   "csOwnerDrawVariable"},
                                  "csDropDown"),
                      tabOrder(), text()}),
        ControlClass(
            "TPanel", true, 185, 41,
            {Enumeration("BevelOuter", {"bvNone", "bvLowered", "bvRaised", "bvSpace"}, "bvRaised"),
             caption(), color(), onClick(), tabOrder()}),
        ControlClass("TGroupBox", true, 185, 105, {caption(), color(), onClick(), tabOrder()}),
        ControlClass("TImage", false, 105, 105,
                     {Boolean("Center", false),
                      onClick(),
                      {"Picture", K::Picture, {}, {}, {}},
                      Boolean("Stretch", false),
                      Boolean("Transparent", false)}),
        ControlClass("TPageControl", true, 289, 193,
                     {Component("ActivePage"), Event("OnChange"), tabOrder()}),
        ControlClass("TTabSheet", true, 281, 165, {caption(), Integer("PageIndex", -1)}),
        {"TTimer",
         false,
         0,
         0,
         {Boolean("Enabled", true), Integer("Interval", 1000), String("Name"), Event("OnTimer"),
          Integer("Tag")}},
        {"TMainMenu", false, 0, 0, {Boolean("AutoMerge", false), String("Name"), Integer("Tag")}},
    };
}

const TClassDescription& DescriptionOf(std::string_view className) {
    // Built once, on the first call; the language makes other threads wait until it is complete.
    static const std::vector<TClassDescription> kClasses = StandardClassDescriptions();
    for (const TClassDescription& description : kClasses) {
        if (description.Name == className) return description;
    }
    // A class missing from the table is described as a control of 100 by 100 that is no container
    // and has just the common properties. All unknown classes share this one object, so its Name
    // does not tell which class was asked for.
    static const TClassDescription kControl = ControlClass("", false, 100, 100, {});
    return kControl;
}

std::string FormAncestorOf(std::string_view ancestor) {
    // Only the exact name TForm is shortened; a name such as TMyForm comes back unchanged.
    return ancestor == "TForm" ? "Form" : std::string(ancestor);
}

}  // namespace ide
