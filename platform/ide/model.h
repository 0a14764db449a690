// What the IDE holds: the open project, its units and their forms, and modules open beside
// the project. Interfaces handed out are handles that point here weakly, so that a handle
// outliving its object finds it gone instead of freed memory.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ide/class_descriptions.h"
#include "platform/ide/creators.h"
#include "platform/ide/edit_buffer.h"
#include "platform/ide/form_rename.h"
#include "platform/ide/form_text.h"
#include "platform/ide/interfaces.h"

namespace ide {

class TDesignForm;
class TComponentLibrary;
struct TModule;

// A component on a form in the designer; the form's root component is the form itself.
struct TDesignComponent {
    std::string ClassName;
    std::string Name;
    std::vector<TFormProperty> Properties;  // those that differ from their defaults
    std::vector<std::shared_ptr<TDesignComponent>> Children;  // placed inside it, in order
    std::weak_ptr<TDesignComponent> Parent;  // what it is placed in; none for the root
    std::weak_ptr<TDesignForm> Form;         // the form that owns it

    // The property of that name among those set, or null.
    const TFormProperty* FindProperty(std::string_view name) const;
    // The value of a property: as set, or its default.
    TFormValue Value(const TPropertyDescription& property, std::string_view path) const;
    // Sets a property; a value equal to its default is forgotten. The form counts as modified.
    void Store(std::string_view path, TFormValue value, const TFormValue& defaultValue);
    // The form counts as modified: something of this component changed.
    void Changed() const;
};

// The name a property's value is stored and written under: its path, or for an object that
// holds data, the path of that data.
std::string StoredName(const TPropertyDescription& property, std::string_view path);

// The pages of a page control: the tab sheets placed in it, in order.
std::vector<std::shared_ptr<TDesignComponent>> PagesOf(const TDesignComponent& pageControl);

// The designer of one form. The IDE keeps every designer it made for as long as it lives, so
// that the pointers it hands out never dangle; a designer whose form is gone designs nothing.
class TDesigner : public TFormDesigner, public TOpenForm {
  public:
    explicit TDesigner(std::weak_ptr<TDesignForm> form) : form_(std::move(form)) {}
    std::string GetFormName() override;
    TFormDesigner* GetFormDesigner() override { return this; }
    std::shared_ptr<TDesignForm> Form() const { return form_.lock(); }

  private:
    std::weak_ptr<TDesignForm> form_;
};

class TDesignForm : public std::enable_shared_from_this<TDesignForm> {
  public:
    // A new form whose root is the form itself, of class "T" + formIdent.
    static std::shared_ptr<TDesignForm> Make(std::string formIdent, std::string ancestorIdent);
    // A form whose components are root and what it holds, as read from a form file. Raises
    // classlib::Exception for a name that is no identifier or is used twice.
    static std::shared_ptr<TDesignForm> Adopt(std::shared_ptr<TDesignComponent> root,
                                              std::string ancestorIdent);

    const std::string& Name() const { return Root->Name; }
    // The description of a component of this form: the root is described by its ancestor.
    const TClassDescription& DescriptionOf(const TDesignComponent& component) const;

    // The components the form owns, every one but the root, in the order they were made.
    const std::vector<std::shared_ptr<TDesignComponent>>& Owned() const { return owned_; }
    // The component of that name, the root included, letter case ignored; null when none.
    std::shared_ptr<TDesignComponent> Find(std::string_view name) const;
    // A new component of className inside container, or on the form when container is null or
    // cannot hold others, at x, y and w by h, named after its class (Button1, Button2, ...).
    std::shared_ptr<TDesignComponent> Create(const std::shared_ptr<TDesignComponent>& container,
                                             std::string_view className, int x, int y, int w,
                                             int h);
    // Raises classlib::Exception unless name is an identifier no other component of the form has.
    // References to the component by its old name follow it. The root's class follows the
    // form's new name, as TForm1 becomes TMainForm.
    void Rename(TDesignComponent& component, std::string_view name);
    // Takes a component and what is placed inside it off the form.
    void Delete(const std::shared_ptr<TDesignComponent>& component);

    std::shared_ptr<TDesignComponent> Root;
    std::string Ancestor;  // the identifier the form's class derives from, such as Form
    bool Modified = true;
    TDesigner* Designer = nullptr;  // the IDE's, once the form has been opened in a designer
    std::weak_ptr<TModule> Module;  // the unit the form belongs to
    // Told before the form itself takes a new name: whoever finds the form by name, or wrote its
    // names into code, follows it, or refuses the name by raising, and then nothing is renamed.
    std::function<void(TDesignForm& form, const TFormNames& old, const TFormNames& renamed)>
        Renaming;

  private:
    TDesignForm() = default;
    void Index(const std::shared_ptr<TDesignComponent>& component);
    // The root's part of a rename, before its name changes.
    void RenameRoot(std::string_view name);
    std::string NewName(std::string_view className);
    // A name that is free again lets its number be given anew.
    void Freed(std::string_view name);

    std::vector<std::shared_ptr<TDesignComponent>> owned_;
    std::unordered_map<std::string, std::weak_ptr<TDesignComponent>> names_;  // lower case
    std::unordered_map<std::string, int> nextNumber_;  // no lower number is free, by base name
};

// One file open in the IDE with what belongs to it: a unit's source, its header and its form,
// or the project source, or the options file.
struct TModule {
    std::string FileName;  // full path
    std::string Ident;     // the unit identifier: the file name's base without its suffix
    std::shared_ptr<TEditBuffer> Source;
    std::shared_ptr<TEditBuffer> Header;  // null for a unit without one
    std::shared_ptr<TDesignForm> Form;    // null for a unit without one
    std::string FormFileName;             // where the form is saved, when there is one
    bool Open = true;                     // shown in an editor, and its form in a designer
    bool InProjectFile = false;           // a unit the project file on disk lists
    TDiskStamp FormDisk;                  // what the form file held when last read or written
};

struct TProject {
    std::string FileName;     // the project source, full path
    std::string OptionName;   // the options file, full path, or empty
    std::string IdeFileName;  // where the IDE keeps the project's list of units
    std::string Ident;        // the project's name: the source's base without its suffix
    TCreateProjectFlags Flags = 0;
    std::shared_ptr<TModule> Source;
    std::shared_ptr<TModule> Options;  // null without an options file
    std::vector<std::shared_ptr<TModule>> Units;
    bool Modified = true;  // the list of units differs from what is on disk
    TDiskStamp FileDisk;   // what the project file held when last read or written
};

}  // namespace ide
