// What the IDE holds: the open project, its units and their forms, and modules open beside
// the project. Interfaces handed out are handles that point here weakly, so that a handle
// outliving its object finds it gone instead of freed memory.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ide/creators.h"
#include "platform/ide/edit_buffer.h"
#include "platform/ide/form_text.h"
#include "platform/ide/interfaces.h"

namespace ide {

// A component on a form in the designer; the form's root component is the form itself.
struct TDesignComponent {
    std::string ClassName;
    std::string Name;
    std::vector<TFormProperty> Properties;  // those set, in the order they were first set
    std::vector<std::shared_ptr<TDesignComponent>> Children;  // in the order they were placed

    // The property of that name among those set, or null.
    const TFormProperty* FindProperty(std::string_view name) const;
};

class TDesignForm;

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

class TDesignForm {
  public:
    TDesignForm(std::string formIdent, std::string ancestorIdent);

    const std::string& Name() const { return Root->Name; }
    std::shared_ptr<TDesignComponent> Root;
    std::string Ancestor;  // the identifier the form's class derives from, such as Form
    bool Modified = true;
    TDesigner* Designer = nullptr;  // the IDE's, once the form has been opened in a designer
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
};

// name read against folder: itself when it is absolute, else below folder; . and .. resolved.
std::string FullPathIn(const std::string& folder, const std::string& name);
// The folder part of a full path, without its trailing separator.
std::string FolderOf(const std::string& path);
// The file name without its folder and without its last suffix: /a/Unit1.cpp gives Unit1.
std::string IdentOf(const std::string& path);

}  // namespace ide
