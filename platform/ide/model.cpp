/*
 * Keeps the tree of components behind each designed form, and the name index that goes with it.
 * Shared pointers run downwards from the root through Children, while links to parent and form are
 * weak, so no cycle keeps a form alive. Forms come in through Adopt, which links and indexes a
 * whole tree; Create, Rename and Delete then change the tree, the list of owned components, the
 * lower-case index and the next free numbers together. References between components are held as
 * names, so renaming and deleting also sweep the properties of the whole form.
 */
#include "platform/ide/model.h"

#include <algorithm>

#include "platform/classlib/exceptions.h"
#include "platform/classlib/sysutils.h"
#include "platform/ide/property_values.h"

namespace ide {

namespace {

// The base of the names a class's components get: TButton gives Button.
std::string BaseName(std::string_view className) {
    return std::string(className.starts_with('T') ? className.substr(1) : className);
}

// Every component below root, depth first, in the order they are placed, with what it is in.
template <class TVisit>
void WalkBelow(const std::shared_ptr<TDesignComponent>& root, TVisit visit) {
    // Each entry pairs a component with the index of its next child to visit, which replaces
    // recursion and keeps the path from the root on the stack.
    std::vector<std::pair<std::shared_ptr<TDesignComponent>, std::size_t>> stack{{root, 0}};
    while (!stack.empty()) {
        auto& [component, next] = stack.back();
        if (next == component->Children.size()) {
            stack.pop_back();
            continue;
        }
        // The child is copied and the index advanced before the push below, which may reallocate
        // the stack and leave component and next dangling.
        std::shared_ptr<TDesignComponent> child = component->Children[next++];
        visit(child, component);
        stack.push_back({std::move(child), 0});
    }
}

}  // namespace

std::string StoredName(const TPropertyDescription& property, std::string_view path) {
    // A picture and a string list are written as the object's data and its lines.
    switch (property.Kind) {
        case TPropertyKind::Picture:
            return std::string(path) + ".Data";
        case TPropertyKind::Strings:
            return std::string(path) + ".Strings";
        default:
            return std::string(path);
    }
}

std::vector<std::shared_ptr<TDesignComponent>> PagesOf(const TDesignComponent& pageControl) {
    std::vector<std::shared_ptr<TDesignComponent>> pages;
    for (const auto& child : pageControl.Children) {
        if (child->ClassName == "TTabSheet") pages.push_back(child);
    }
    return pages;
}

const TFormProperty* TDesignComponent::FindProperty(std::string_view name) const {
    for (const TFormProperty& property : Properties) {
        if (property.Name == name) return &property;
    }
    return nullptr;
}

// Properties holds only what differs from the defaults, so a missing entry means the default. The
// lookup goes by the stored name: a picture's value is sought under its path with .Data added.
TFormValue TDesignComponent::Value(const TPropertyDescription& property,
                                   std::string_view path) const {
    // The font's Size is its Height seen in points: only the Height is kept.
    if (path == "Font.Size") {
        const TFormProperty* height = FindProperty("Font.Height");
        return TFormValue::OfInteger(height ? FontSizeOfHeight(height->Value.Integer)
                                            : kDefaultFontSize);
    }
    const TFormProperty* stored = FindProperty(StoredName(property, path));
    return stored ? stored->Value : property.Default;
}

void TDesignComponent::Store(std::string_view path, TFormValue value,
                             const TFormValue& defaultValue) {
    auto found = std::find_if(Properties.begin(), Properties.end(),
                              [path](const TFormProperty& p) { return p.Name == path; });
    // Setting a default removes the entry instead of storing it. The form is marked modified in
    // either case, even when the value was already the same.
    if (value == defaultValue) {
        if (found != Properties.end()) Properties.erase(found);
    } else if (found != Properties.end()) {
        found->Value = std::move(value);
    } else {
        Properties.push_back({std::string(path), std::move(value)});
    }
    Changed();
}

void TDesignComponent::Changed() const {
    if (const auto form = Form.lock()) form->Modified = true;
}

std::string TDesigner::GetFormName() {
    const auto form = form_.lock();
    return form ? form->Name() : std::string();
}

std::shared_ptr<TDesignForm> TDesignForm::Make(std::string formIdent, std::string ancestorIdent) {
    auto root = std::make_shared<TDesignComponent>();
    root->ClassName = "T" + formIdent;
    root->Name = formIdent;
    // What a new form shows until a script says otherwise.
    root->Properties.push_back({"Caption", TFormValue::OfString(formIdent)});
    return Adopt(std::move(root), std::move(ancestorIdent));
}

// The root is indexed first and its descendants follow depth first, parents before children, which
// is also the order of owned_. A bad or repeated name raises midway, and the half-built form is
// dropped.
std::shared_ptr<TDesignForm> TDesignForm::Adopt(std::shared_ptr<TDesignComponent> root,
                                                std::string ancestorIdent) {
    std::shared_ptr<TDesignForm> form(new TDesignForm());
    form->Ancestor = std::move(ancestorIdent);
    form->Root = std::move(root);
    form->Root->Form = form;
    form->Index(form->Root);
    WalkBelow(form->Root, [&form](const std::shared_ptr<TDesignComponent>& child,
                                  const std::shared_ptr<TDesignComponent>& parent) {
        child->Parent = parent;
        child->Form = form;
        form->Index(child);
        form->owned_.push_back(child);
    });
    return form;
}

// Keys are in lower case, so Button1 and BUTTON1 clash. A refused name leaves the index unchanged.
void TDesignForm::Index(const std::shared_ptr<TDesignComponent>& component) {
    if (std::string fault = NameFault(component->Name, "component name"); !fault.empty()) {
        throw classlib::Exception(std::move(fault));
    }
    if (!names_.emplace(classlib::LowerCase(component->Name), component).second) {
        throw classlib::Exception("A component named " + component->Name + " already exists");
    }
}

const TClassDescription& TDesignForm::DescriptionOf(const TDesignComponent& component) const {
    // Whatever it derives from, the root of a form is a form: an ancestor the IDE does not
    // describe, such as a form class of the user's, leaves it a form's properties.
    return ide::DescriptionOf(&component == Root.get() ? "TForm" : component.ClassName);
}

std::shared_ptr<TDesignComponent> TDesignForm::Find(std::string_view name) const {
    const auto found = names_.find(classlib::LowerCase(name));
    return found == names_.end() ? nullptr : found->second.lock();
}

// Lowers the number to try next when a numbered name goes out of use: with 7 stored for button,
// freeing Button3 makes it 3, while freeing Button9 changes nothing. A name without trailing
// digits, or whose base was never numbered here, is ignored.
void TDesignForm::Freed(std::string_view name) {
    std::size_t digits = name.size();
    while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
    int number = 0;
    if (digits == name.size() || !classlib::TryStrToInt(name.substr(digits), number)) return;
    const auto next = nextNumber_.find(classlib::LowerCase(name.substr(0, digits)));
    if (next != nextNumber_.end() && number < next->second) next->second = number;
}

// Starts at the stored number and skips names in use. With Button1 and Button2 read from a file
// and nothing stored yet, it tries 1, 2 and 3, returns Button3 and stores 4.
std::string TDesignForm::NewName(std::string_view className) {
    const std::string base = BaseName(className);
    // A base seen for the first time gets 0 here, which the loop raises to 1.
    int& next = nextNumber_[classlib::LowerCase(base)];
    for (int number = std::max(next, 1);; ++number) {
        std::string name = base + std::to_string(number);
        if (!Find(name)) {
            next = number + 1;
            return name;
        }
    }
}

std::shared_ptr<TDesignComponent> TDesignForm::Create(
    const std::shared_ptr<TDesignComponent>& container, std::string_view className, int x, int y,
    int w, int h) {
    // A container from another form, or one already deleted and so without a form, falls back to
    // the root just as null does.
    const std::shared_ptr<TDesignComponent> parent =
        container && container->Form.lock().get() == this && DescriptionOf(*container).Container
            ? container
            : Root;
    auto component = std::make_shared<TDesignComponent>();
    component->ClassName = std::string(className);
    component->Name = NewName(className);
    component->Form = weak_from_this();
    component->Parent = parent;
    for (const auto& [name, value] :
         {std::pair{"Left", x}, {"Top", y}, {"Width", w}, {"Height", h}}) {
        component->Properties.push_back({name, TFormValue::OfInteger(value)});
    }
    // Indexed before it joins Children and owned_, so a name refused here leaves no half-placed
    // component behind.
    Index(component);
    parent->Children.push_back(component);
    owned_.push_back(component);
    Modified = true;
    return component;
}

void TDesignForm::Rename(TDesignComponent& component, std::string_view name) {
    if (std::string fault = NameFault(name, "component name"); !fault.empty()) {
        throw classlib::Exception(std::move(fault));
    }
    if (component.Name == name) return;
    // Finding the component itself is no clash, which lets a rename change letter case only, as
    // from button1 to Button1.
    if (const auto other = Find(name); other && other.get() != &component) {
        throw classlib::Exception("A component named " + std::string(name) + " already exists");
    }
    // Runs ahead of the changes below because the Renaming callback may raise, and the form must
    // then be as it was.
    if (&component == Root.get()) RenameRoot(name);
    const std::string old = component.Name;
    // The index needs a shared pointer and the caller gave only a reference, so it is fetched
    // under the old name before that entry goes.
    const std::shared_ptr<TDesignComponent> held = Find(old);
    // Erased before the new entry is added: when only letter case changes both have the same key,
    // and erasing later would remove the new one.
    names_.erase(classlib::LowerCase(old));
    Freed(old);
    component.Name = std::string(name);
    names_.emplace(classlib::LowerCase(name), held);
    // References hold names, so they are renamed with the component.
    auto follow = [this, &old, name](TDesignComponent& c) {
        for (TFormProperty& property : c.Properties) {
            const TPropertyDescription* description = DescriptionOf(c).FindProperty(property.Name);
            if (description && description->Kind == TPropertyKind::Component &&
                property.Value.Text == old) {
                property.Value.Text = std::string(name);
            }
        }
    };
    follow(*Root);
    for (const auto& owned : owned_) follow(*owned);
    Modified = true;
}

void TDesignForm::RenameRoot(std::string_view name) {
    // Form1 of class TForm1 renamed to MainForm becomes TMainForm; with class TMyDialog it would
    // keep that class. Only the class is set here, as Rename sets the name afterwards.
    const TFormNames old{Root->Name, Root->ClassName};
    // A class named otherwise than after its form was chosen by whoever wrote it, and stays.
    const TFormNames renamed{std::string(name),
                             old.Class == "T" + old.Form ? "T" + std::string(name) : old.Class};
    if (Renaming) Renaming(*this, old, renamed);
    Root->ClassName = renamed.Class;
}

void TDesignForm::Delete(const std::shared_ptr<TDesignComponent>& component) {
    // Holds shared pointers to the component and all below it, so their names can still be read
    // for the sweep after they have left the form.
    std::vector<std::shared_ptr<TDesignComponent>> going{component};
    WalkBelow(component,
              [&going](const std::shared_ptr<TDesignComponent>& child,
                       const std::shared_ptr<TDesignComponent>&) { going.push_back(child); });
    for (const auto& gone : going) {
        names_.erase(classlib::LowerCase(gone->Name));
        Freed(gone->Name);
        owned_.erase(std::remove(owned_.begin(), owned_.end(), gone), owned_.end());
    }
    if (const auto parent = component->Parent.lock()) {
        auto& siblings = parent->Children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), component), siblings.end());
    }
    // What referred to it, or to anything placed inside it, now refers to nothing.
    auto goes = [&going](const std::string& name) {
        return std::any_of(going.begin(), going.end(),
                           [&name](const auto& gone) { return gone->Name == name; });
    };
    auto clear = [this, &goes](TDesignComponent& c) {
        for (TFormProperty& property : c.Properties) {
            const TPropertyDescription* description = DescriptionOf(c).FindProperty(property.Name);
            if (description && description->Kind == TPropertyKind::Component &&
                goes(property.Value.Text)) {
                property.Value.Text.clear();
            }
        }
        // A reference emptied above is dropped altogether, so the property reads as its default
        // again and is not kept as a blank identifier.
        std::erase_if(c.Properties, [](const TFormProperty& p) {
            return p.Value.Kind == TFormValue::TKind::Identifier && p.Value.Text.empty();
        });
    };
    clear(*Root);
    for (const auto& owned : owned_) clear(*owned);
    // Cut from the form, a component someone still holds no longer marks it modified and is not
    // accepted by Create as a container.
    component->Form.reset();
    Modified = true;
}

}  // namespace ide
