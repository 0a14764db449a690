#include "platform/ide/class_descriptions.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "platform/classlib/exceptions.h"
#include "platform/classlib/strings.h"
#include "platform/classlib/sysutils.h"

namespace ide {

namespace {

using K = TPropertyKind;

TPropertyDescription Integer(std::string name, std::int64_t value = 0) {
    return {std::move(name), K::Integer, TFormValue::OfInteger(value), {}, {}};
}
TPropertyDescription String(std::string name, std::string value = {}) {
    return {std::move(name), K::String, TFormValue::OfString(std::move(value)), {}, {}};
}
TPropertyDescription Boolean(std::string name, bool value) {
    return {
        std::move(name), K::Boolean, TFormValue::OfIdentifier(value ? "True" : "False"), {}, {}};
}
TPropertyDescription Enumeration(std::string name, std::vector<std::string> elements,
                                 std::string value) {
    return {std::move(name),
            K::Enumeration,
            TFormValue::OfIdentifier(std::move(value)),
            std::move(elements),
            {}};
}
TPropertyDescription Set(std::string name, std::vector<std::string> elements,
                         std::vector<std::string> value) {
    return {std::move(name), K::Set, TFormValue::OfSet(std::move(value)), std::move(elements), {}};
}
TPropertyDescription Color(std::string name, std::string value) {
    return {std::move(name), K::Color, TFormValue::OfIdentifier(std::move(value)), {}, {}};
}
TPropertyDescription Class(std::string name, std::vector<TPropertyDescription> subProperties) {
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

const std::vector<std::string> kAligns = {"alNone", "alTop",   "alBottom",
                                          "alLeft", "alRight", "alClient"};
const std::vector<std::string> kAnchors = {"akLeft", "akTop", "akRight", "akBottom"};

TPropertyDescription Font() {
    return Class("Font", {Color("Color", "clWindowText"), Integer("Height", -11),
                          String("Name", "MS Sans Serif"), Integer("Size", 8),
                          Set("Style", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}, {})});
}

TPropertyDescription Constraints() {
    return Class("Constraints", {Integer("MaxHeight"), Integer("MaxWidth"), Integer("MinHeight"),
                                 Integer("MinWidth")});
}

// The properties of every control, and what a class adds, merged into the alphabetical order
// an object inspector lists them in.
std::vector<TPropertyDescription> Control(std::vector<TPropertyDescription> own, int width,
                                          int height) {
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
    for (TPropertyDescription& property : own) all.push_back(std::move(property));
    std::stable_sort(all.begin(), all.end(),
                     [](const TPropertyDescription& a, const TPropertyDescription& b) {
                         return a.Name < b.Name;
                     });
    return all;
}

TClassDescription ControlClass(std::string name, bool container, int width, int height,
                               std::vector<TPropertyDescription> own) {
    return {std::move(name), container, width, height, Control(std::move(own), width, height)};
}

// The standard colour names and their numbers, 0x00BBGGRR, and the system colours.
const struct {
    std::string_view Name;
    std::uint32_t Value;
} kColors[] = {
    {"clBlack", 0x000000},        {"clMaroon", 0x000080},    {"clGreen", 0x008000},
    {"clOlive", 0x008080},        {"clNavy", 0x800000},      {"clPurple", 0x800080},
    {"clTeal", 0x808000},         {"clGray", 0x808080},      {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},          {"clLime", 0x00FF00},      {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},         {"clFuchsia", 0xFF00FF},   {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},        {"clBtnFace", 0x8000000F}, {"clWindow", 0x80000005},
    {"clWindowText", 0x80000008}, {"clBtnText", 0x80000012}, {"clHighlight", 0x8000000D},
};

bool ParseWhole(std::string_view text, std::int64_t& value) {
    std::string_view digits = text;
    int base = 10;
    bool negative = false;
    if (digits.starts_with('-') || digits.starts_with('+')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.starts_with('$')) {
        base = 16;
        digits.remove_prefix(1);
    }
    std::uint64_t magnitude = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return false;
    if (magnitude > (negative ? 2147483648u : 4294967295u)) return false;
    value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    // A decimal number must fit the 32-bit integer; $ numbers may use all 32 bits.
    if (base == 10 && value > 2147483647) return false;
    return true;
}

const std::string* FindElement(const std::vector<std::string>& elements, std::string_view name) {
    for (const std::string& element : elements) {
        if (classlib::SameText(element, name)) return &element;
    }
    return nullptr;
}

[[noreturn]] void Invalid(std::string_view text, std::string_view what) {
    throw classlib::Exception("'" + std::string(text) + "' is not a valid " + std::string(what));
}

}  // namespace

const TPropertyDescription* TClassDescription::FindProperty(std::string_view name) const {
    const std::size_t dot = name.find('.');
    const std::string_view head = name.substr(0, dot);
    for (const TPropertyDescription& property : Properties) {
        if (property.Name != head) continue;
        if (dot == std::string_view::npos) return &property;
        const std::string_view tail = name.substr(dot + 1);
        for (const TPropertyDescription& sub : property.SubProperties) {
            if (sub.Name == tail) return &sub;
        }
        return nullptr;
    }
    return nullptr;
}

static std::vector<TClassDescription> StandardClassDescriptions() {
    const auto caption = [] { return String("Caption"); };
    const auto color = [] { return Color("Color", "clBtnFace"); };
    const auto onClick = [] { return Event("OnClick"); };
    const auto tabOrder = [] { return Integer("TabOrder", -1); };
    const auto text = [] { return String("Text"); };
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
    static const std::vector<TClassDescription> kClasses = StandardClassDescriptions();
    for (const TClassDescription& description : kClasses) {
        if (description.Name == className) return description;
    }
    static const TClassDescription kControl = ControlClass("", false, 100, 100, {});
    return kControl;
}

bool IsIdentifier(std::string_view text) {
    auto letter = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    };
    if (text.empty() || !letter(text.front())) return false;
    for (const char c : text) {
        if (!letter(c) && !(c >= '0' && c <= '9')) return false;
    }
    return true;
}

std::string FormatValue(const TPropertyDescription& property, const TFormValue& value) {
    switch (property.Kind) {
        case K::Integer:
            return std::to_string(value.Integer);
        case K::Set: {
            std::string text = "[";
            for (std::size_t i = 0; i < value.Items.size(); ++i) {
                text += (i ? "," : "") + value.Items[i];
            }
            return text + "]";
        }
        case K::Color: {
            if (value.Kind == TFormValue::TKind::Identifier) return value.Text;
            char hex[16];
            std::snprintf(hex, sizeof hex, "$%08X", static_cast<unsigned>(value.Integer));
            return hex;
        }
        case K::Class:
            return "(T" + property.Name + ")";
        case K::Strings:
            return "(TStrings)";
        case K::Picture:
            return value.Text.empty() ? "(None)" : "(TPicture)";
        default:
            return value.Text;
    }
}

TFormValue ParseValue(const TPropertyDescription& property, std::string_view text) {
    switch (property.Kind) {
        case K::Integer: {
            std::int64_t value;
            if (!ParseWhole(classlib::Trim(text), value)) Invalid(text, "integer value");
            return TFormValue::OfInteger(static_cast<std::int32_t>(value));
        }
        case K::String:
            return TFormValue::OfString(std::string(text));
        case K::Boolean:
            if (classlib::SameText(classlib::Trim(text), "True"))
                return TFormValue::OfIdentifier("True");
            if (classlib::SameText(classlib::Trim(text), "False"))
                return TFormValue::OfIdentifier("False");
            Invalid(text, "boolean value: use True or False");
        case K::Enumeration:
            if (const std::string* element = FindElement(property.Elements, classlib::Trim(text))) {
                return TFormValue::OfIdentifier(*element);
            }
            Invalid(text, "value of " + property.Name);
        case K::Set: {
            std::string_view inner = classlib::Trim(text);
            if (!inner.starts_with('[') || !inner.ends_with(']')) {
                Invalid(text, "set: write it as [a,b]");
            }
            inner = inner.substr(1, inner.size() - 2);
            std::vector<std::string> chosen;
            while (!classlib::Trim(inner).empty()) {
                const std::size_t comma = inner.find(',');
                const std::string_view name = classlib::Trim(inner.substr(0, comma));
                const std::string* element = FindElement(property.Elements, name);
                if (!element) Invalid(name, "element of " + property.Name);
                chosen.push_back(*element);
                inner =
                    comma == std::string_view::npos ? std::string_view() : inner.substr(comma + 1);
            }
            // Elements keep the order of the set's type, however they were written.
            std::vector<std::string> ordered;
            for (const std::string& element : property.Elements) {
                if (std::find(chosen.begin(), chosen.end(), element) != chosen.end()) {
                    ordered.push_back(element);
                }
            }
            return TFormValue::OfSet(std::move(ordered));
        }
        case K::Color: {
            const std::string_view name = classlib::Trim(text);
            for (const auto& color : kColors) {
                if (classlib::SameText(color.Name, name)) {
                    return TFormValue::OfIdentifier(std::string(color.Name));
                }
            }
            std::int64_t value;
            if (!ParseWhole(name, value))
                Invalid(text, "colour: use a name such as clRed or a number");
            for (const auto& color : kColors) {
                if (static_cast<std::uint32_t>(value) == color.Value) {
                    return TFormValue::OfIdentifier(std::string(color.Name));
                }
            }
            return TFormValue::OfInteger(
                static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
        }
        case K::Strings: {
            // One script line holds every line, cut at each \n.
            std::vector<std::string> lines;
            if (!text.empty()) {
                for (std::size_t start = 0;;) {
                    const std::size_t cut = text.find("\\n", start);
                    lines.emplace_back(text.substr(start, cut - start));
                    if (cut == std::string_view::npos) break;
                    start = cut + 2;
                }
            }
            return TFormValue::OfStringList(std::move(lines));
        }
        case K::Component:
        case K::Event:
            if (!text.empty() && !IsIdentifier(text)) Invalid(text, "identifier");
            return TFormValue::OfIdentifier(std::string(text));
        case K::Class:
        case K::Picture:
            break;
    }
    throw classlib::Exception(property.Name + " cannot be set as text");
}

}  // namespace ide
