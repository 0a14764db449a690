// The property editors of the designer: each parses and formats its property's text the way
// a property pane does, and stores what it parsed in the component.
#include <limits>

#include "platform/classlib/exceptions.h"
#include "platform/ide/design_intf.h"
#include "platform/ide/event_handlers.h"
#include "platform/ide/model.h"
#include "platform/ide/property_values.h"

namespace ide {

namespace {

// One class serves three kinds of row: a whole property, a property nested in another such as
// Font.Size, and a single element of a set. A non-empty element_ marks the last kind, and the
// public methods test it first. The value itself stays in the component and is read again on each
// call, so the element rows of one set see each other's changes.
class TEditor : public TPropertyEditor {
  public:
    // path: the property's full dotted name; element: for a set's element, its name.
    TEditor(std::shared_ptr<TDesignComponent> component, std::shared_ptr<TDesignForm> form,
            const TPropertyDescription& property, std::string path, std::string element = {})
        : component_(std::move(component)),
          form_(std::move(form)),
          property_(property),
          path_(std::move(path)),
          element_(std::move(element)) {}

    std::string GetName() override { return element_.empty() ? property_.Name : element_; }

    std::string GetValue() override {
        if (!element_.empty()) return InSet() ? "True" : "False";
        // The component's name bypasses Value and Store: it is read from its own field here and
        // changed through the form's Rename in SetValue.
        if (path_ == "Name") return component_->Name;
        return FormatValue(property_, component_->Value(property_, path_));
    }

    void SetValue(const std::string& text) override {
        if (!element_.empty()) return SetElement(text);
        if (path_ == "Name") return form_->Rename(*component_, text);
        // Parsing comes before any change, so text that is refused throws and leaves the component
        // as it was.
        const TFormValue value = ParseValue(property_, text);
        if (path_ == "Font.Size") return SetFontSize(text, value.Integer);
        TFormValue stored = value;
        // Empty text skips the lookup and is stored as no reference. Otherwise the name stored is
        // the target's own, not the text as typed.
        if (property_.Kind == TPropertyKind::Component && !value.Text.empty()) {
            const auto target = form_->Find(value.Text);
            if (!target) {
                throw classlib::Exception("'" + text + "' is not a component of " + form_->Name());
            }
            if (path_ == "ActivePage") RequirePage(text, *target);
            stored.Text = target->Name;
        }
        component_->Store(StoredName(property_, path_), std::move(stored), property_.Default);
        // The handler is added only once its name is stored. With no module left to lock, or with
        // empty text, the property changes and no code is touched.
        if (property_.Kind == TPropertyKind::Event && !value.Text.empty()) {
            if (const auto module = form_->Module.lock()) {
                AddEventHandler(*module, form_->Name(), value.Text);
            }
        }
    }

    // Each sub-editor is a local that ends with its turn of the loop, so proc must finish with it
    // before returning. Elements have no rows below them, and kinds other than Class and Set give
    // none.
    void GetProperties(const TGetPropEditProc& proc) override {
        if (!element_.empty()) return;
        if (property_.Kind == TPropertyKind::Class) {
            for (const TPropertyDescription& sub : property_.SubProperties) {
                TEditor editor(component_, form_, sub, path_ + "." + sub.Name);
                proc(editor);
            }
        } else if (property_.Kind == TPropertyKind::Set) {
            for (const std::string& element : property_.Elements) {
                TEditor editor(component_, form_, property_, path_, element);
                proc(editor);
            }
        }
    }

  private:
    // A size is kept as the height it gives, which must fit the integer a height is.
    void SetFontSize(const std::string& text, std::int64_t size) {
        // Size 8 gives -11. The check is needed because a height is a third larger than its size:
        // 2147483647 parses as a size, but its height of about -2863311529 does not fit.
        const std::int64_t height = FontHeightOfSize(size);
        if (height < std::numeric_limits<std::int32_t>::min() ||
            height > std::numeric_limits<std::int32_t>::max()) {
            throw classlib::Exception("'" + text + "' is not a valid font size: its height of " +
                                      std::to_string(height) + " pixels is out of range");
        }
        // The default passed on must be that of Font.Height, as that is the value being stored,
        // not the default of the Font.Size row being edited. A class that offers Font.Size must
        // therefore describe Font.Height too.
        const TPropertyDescription& heightProperty =
            *form_->DescriptionOf(*component_).FindProperty("Font.Height");
        component_->Store("Font.Height", TFormValue::OfInteger(height), heightProperty.Default);
    }

    // A page control shows one of its own pages, never another component.
    void RequirePage(const std::string& text, const TDesignComponent& target) const {
        // Pages are matched by address, and their names are gathered only for the message.
        const auto pages = PagesOf(*component_);
        std::string names;
        for (const auto& page : pages) {
            if (page.get() == &target) return;
            names += (names.empty() ? "" : ", ") + page->Name;
        }
        throw classlib::Exception(
            "'" + text + "' is not a page of " + component_->Name +
            "; ActivePage takes one of its pages: " + (names.empty() ? "it has none" : names));
    }

    bool InSet() const {
        const TFormValue set = component_->Value(property_, path_);
        return std::find(set.Items.begin(), set.Items.end(), element_) != set.Items.end();
    }

    // Rebuilds the whole set from the property's declared elements, changing just this one. With
    // elements a, b, c and the set [c], turning a on stores [a,c]: declared order holds, and an
    // item the property does not declare is dropped.
    void SetElement(const std::string& text) {
        // A bare description, enough for ParseValue to read the text by the same rules as a
        // Boolean property.
        static const TPropertyDescription kBoolean{"", TPropertyKind::Boolean, {}, {}, {}};
        const bool on = ParseValue(kBoolean, text).Text == "True";
        std::vector<std::string> chosen;
        const TFormValue set = component_->Value(property_, path_);
        for (const std::string& element : property_.Elements) {
            const bool in = element == element_ ? on
                                                : std::find(set.Items.begin(), set.Items.end(),
                                                            element) != set.Items.end();
            if (in) chosen.push_back(element);
        }
        component_->Store(path_, TFormValue::OfSet(std::move(chosen)), property_.Default);
    }

    std::shared_ptr<TDesignComponent> component_;
    std::shared_ptr<TDesignForm> form_;
    // Held by reference, so the class description must outlive the editor.
    const TPropertyDescription& property_;
    std::string path_;
    std::string element_;
};

}  // namespace

// Several kinds share one type: a colour counts as an integer and a Boolean as an enumeration. A
// filter on types therefore cannot tell them apart.
TPropertyType TypeOfProperty(TPropertyKind kind) {
    switch (kind) {
        case TPropertyKind::Integer:
        case TPropertyKind::Color:
            return ptInteger;
        case TPropertyKind::String:
            return ptLString;
        case TPropertyKind::Boolean:
        case TPropertyKind::Enumeration:
            return ptEnumeration;
        case TPropertyKind::Set:
            return ptSet;
        case TPropertyKind::Event:
            return ptMethod;
        case TPropertyKind::Class:
        case TPropertyKind::Strings:
        case TPropertyKind::Component:
        case TPropertyKind::Picture:
            return ptClass;
    }
    return ptUnknown;
}

// Calls proc for each matching property, one component after another, without merging properties
// the components share. A designer that is not a TDesigner, or has no form, yields no calls.
void GetComponentProperties(const TComponentList& components, TTypeKinds kinds,
                            TFormDesigner* designer, const TGetPropEditProc& proc) {
    auto* own = dynamic_cast<TDesigner*>(designer);
    const std::shared_ptr<TDesignForm> form = own ? own->Form() : nullptr;
    if (!form) return;
    for (int i = 0; i < components.Count(); ++i) {
        const std::shared_ptr<TDesignComponent>& component = components.Items(i);
        // Empty entries and components of another form are passed over, since the editors would
        // look up names and descriptions in the wrong form.
        if (!component || component->Form.lock() != form) continue;
        for (const TPropertyDescription& property : form->DescriptionOf(*component).Properties) {
            // kinds holds one bit per type, at the position of the type's value, so the bit for
            // ptInteger lets both Integer and Color through.
            if (!(kinds & (1u << TypeOfProperty(property.Kind)))) continue;
            TEditor editor(component, form, property, property.Name);
            proc(editor);
        }
    }
}

}  // namespace ide
