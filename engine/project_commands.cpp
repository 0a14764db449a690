// The project, module and file commands: creating projects, units and forms through creators,
// opening and closing them, writing a file straight from the macro, and keeping the run's
// context on what they made.
#include <cctype>

#include "editoradapters/editor_strings.h"
#include "engine/zedodir.h"
#include "platform/classlib/exceptions.h"
#include "platform/classlib/sysutils.h"

namespace {

// Code switches go when the command ends, however it ends.
class TCodeFlagsScope {
  public:
    // Nothing is cleared on entry. The commands parse their switches after the guard is built, and
    // the destructor clears them on early returns and exceptions too.
    explicit TCodeFlagsScope(TZedoDirerator& engine) : engine_(engine) {}
    ~TCodeFlagsScope() { engine_.ClearCodeFlags(); }
    TCodeFlagsScope(const TCodeFlagsScope&) = delete;
    TCodeFlagsScope& operator=(const TCodeFlagsScope&) = delete;

  private:
    TZedoDirerator& engine_;
};

// Whether text occurs in flags: flag names are found anywhere in the text, case-sensitively,
// so that nothing needs to stand between them.
bool HasFlag(std::string_view flags, std::string_view name) {
    // The text "cmShowSourcecmShowForm" therefore holds both flags, while "cmshowform" holds
    // neither.
    return flags.find(name) != std::string_view::npos;
}

template <class TFlags>
struct TFlagName {
    std::string_view Text;
    TFlags Flag;
};

// Every flag whose name occurs in text.
template <class TFlags, std::size_t N>
TFlags FlagsOf(std::string_view text, const TFlagName<TFlags> (&names)[N]) {
    // Unknown words are passed over without a report and repeated names change nothing, since the
    // bits are OR-ed together. "cpApplication+cpExisting" gives those two bits, and an empty text
    // gives 0.
    TFlags flags = 0;
    for (const auto& name : names) {
        if (HasFlag(text, name.Text)) flags |= name.Flag;
    }
    return flags;
}

ide::TCreateProjectFlags ProjectFlagsOf(std::string_view text) {
    static const TFlagName<ide::TCreateProjectFlags> kFlags[] = {
        {"cpCustom", ide::cpCustom},     {"cpApplication", ide::cpApplication},
        {"cpLibrary", ide::cpLibrary},   {"cpCanShowSource", ide::cpCanShowSource},
        {"cpExisting", ide::cpExisting}, {"cpConsole", ide::cpConsole}};
    return FlagsOf(text, kFlags);
}

// The four flags a script cannot set are not in the table.
ide::TCreateModuleFlags ModuleFlagsOf(std::string_view text) {
    static const TFlagName<ide::TCreateModuleFlags> kFlags[] = {
        {"cmAddToProject", ide::cmAddToProject}, {"cmShowSource", ide::cmShowSource},
        {"cmShowForm", ide::cmShowForm},         {"cmUnNamed", ide::cmUnNamed},
        {"cmMainForm", ide::cmMainForm},         {"cmMarkModified", ide::cmMarkModified}};
    return FlagsOf(text, kFlags);
}

// Spaces around an argument do not count. The index goes on unchecked, so callers compare the item
// count with what they expect before they ask.
std::string Item(const classlib::TStringList& items, int index) {
    return std::string(classlib::Trim(items.Strings(index)));
}

// What FindUnitFileOfForm hands through the unit enumeration.
struct tagTAPEnumModuleData {
    std::string FormName;
    std::string FileName;
    bool ByForm;
};

// Called back for the units of the project, with param pointing at the data of FindUnitFileOfForm.
// Form names are compared without regard to case. It returns true after a match as well, so a
// later match replaces an earlier one.
bool FindFormUnit(void* param, const std::string& fileName, const std::string&,
                  const std::string& formName) {
    auto& data = *static_cast<tagTAPEnumModuleData*>(param);
    if (classlib::LowerCase(formName) == classlib::LowerCase(data.FormName))
        data.FileName = fileName;
    return true;
}

// text from its 5th character on, at most 245 characters of it.
std::string FromFifth(std::string_view text) {
    // "Form12" gives "12" and "Unit" gives an empty string. The size test is needed because substr
    // throws when its start lies beyond the end of the text.
    return text.size() > 4 ? std::string(text.substr(4, 245)) : std::string();
}

}  // namespace

// The event holds a bare pointer to this engine, so the engine must outlive any creator that
// carries it. The commands ensure this by keeping their creators as locals.
TModuleSourceEvent TZedoDirerator::ModuleSourceEvent() {
    return [this](bool isHeader, const std::string& unit, const std::string& form,
                  const std::string& ancestor) {
        return ModuleSource(isHeader, unit, form, ancestor);
    };
}

// The result says only that no classlib exception came out of the call. The module itself is not
// kept, as DoCreateProject needs nothing from it but the outcome.
bool TZedoDirerator::RunProjectCreator(TAutoProjectCreator& creator) {
    try {
        TInterfaceRef<ide::TIModuleInterface> module(
            Host.ToolServices->ProjectCreate(&creator, creator.Flags));
        return true;
    } catch (const classlib::EAbort&) {
        // An abort ends the creation without a message, whereas the handler below reports the
        // exception's class name and text.
        return false;
    } catch (const classlib::Exception& e) {
        if (creator.OnError) creator.OnError(std::string(e.ClassName()) + ": " + e.Message());
        return false;
    }
}

// Shared by both module creators. form is null unless the call succeeds and the module yields one.
// A form handed back carries a reference that the caller must pass on to TakeForm, so that the
// context can release it later.
bool TZedoDirerator::RunModuleCall(const std::function<ide::TIModuleInterface*()>& create,
                                   const TCreatorErrorEvent& onError, ide::TIFormInterface*& form) {
    form = nullptr;
    try {
        TInterfaceRef<ide::TIModuleInterface> module(create());
        if (module) form = module->GetFormInterface();
        return true;
    } catch (const classlib::Exception& e) {
        if (onError) onError(std::string(e.ClassName()) + ": " + e.Message());
        return false;
    }
}

bool TZedoDirerator::RunFileCreator(TAutoFileCreator& creator, ide::TIFormInterface*& form) {
    // The creation is wrapped in a lambda so that it runs inside the try block of RunModuleCall.
    // Called here directly, its exceptions would escape the handler there.
    return RunModuleCall([&] { return Host.ToolServices->ModuleCreate(&creator, creator.Flags); },
                         creator.OnError, form);
}

bool TZedoDirerator::RunModuleCreator(TAutoModuleCreator& creator, ide::TIFormInterface*& form) {
    return RunModuleCall([&] { return Host.ToolServices->ModuleCreateEx(&creator, creator.Flags); },
                         creator.OnError, form);
}

// Goes from the form to its root component, from there to the Name property, and by that name to
// the open form that has the designer. A break anywhere along this path gives null. form itself
// must not be null.
ide::TFormDesigner* TZedoDirerator::DesignerOfForm(ide::TIFormInterface* form) {
    std::string name;
    bool named = false;
    {
        TInterfaceRef<ide::TIComponentInterface> root(form->GetFormComponent());
        if (!root) return nullptr;
        const ide::TPropertyType type = root->GetPropTypeByName("Name");
        // Only these string types are read as a name. With another type named stays false, and the
        // search ends without a designer.
        if (type == ide::ptString || type == ide::ptLString || type == ide::ptLWString) {
            named = root->GetPropValueByName("Name", name);
        }
    }
    if (!named) return nullptr;
    ide::TOpenForm* open = Host.ToolServices->GetCompLib()->FindOpenForm(name);
    return open ? open->GetFormDesigner() : nullptr;
}

// Makes the form current and its root component too, so that the property and verb lines that
// follow act on the form itself. The old pointers are overwritten without being released, so
// Context->Drop() must come first. A null form leaves CurComponent as it was.
void TZedoDirerator::TakeForm(ide::TIFormInterface* form) {
    Context->CurForm = form;
    if (form) Context->CurComponent = form->GetFormComponent();
}

void TZedoDirerator::DoCreateProject(const std::string& args) {
    TAutoProjectCreator creator(
        [this](bool isOption, const std::string& name) { return ProjectSource(isOption, name); },
        ErrorEvent(), *Host.UI);
    // The guard spans the creation call because the IDE asks for sources during that call, and
    // their expansion looks the code switches up through KeyLookup.
    const TCodeFlagsScope flagsScope(*this);
    classlib::TStringList items;
    SplitArgs(items, args);
    const bool good = items.Count() == 4;
    if (good) {
        creator.FileName = Item(items, 0);
        creator.OptionName = Item(items, 1);
        creator.Flags = ProjectFlagsOf(Item(items, 3));
        // For a project, Existing follows from the cpExisting flag. Modules use a separate word
        // for it, read in CreateModule.
        creator.Existing = (creator.Flags & ide::cpExisting) != 0;
        ParseCodeFlags(Item(items, 2));
    } else {
        ReportError("Bad arguments to CreateProject. Need filename,optionname,code+,flags not " +
                    args);
    }
    // Done for bad arguments as well. The form and component of an earlier command are let go, and
    // property and verb lines then do nothing until another command sets a current component.
    Context->Drop();
    Context->ProjectOpen = false;
    if (good) Context->ProjectOpen = RunProjectCreator(creator);
}

namespace {

// CreateModule picks the overload by the creator's type. The last two items, code and flags, are
// left to CreateModule. "Main,.rc,/work/" makes the file name "/work/Main.rc": no separator is
// added, so the directory must bring its own.
void FillCreator(TAutoFileCreator& creator, const classlib::TStringList& items) {
    creator.Unit = Item(items, 0);
    creator.Suffix = Item(items, 1);
    creator.Dir = Item(items, 2);
}

// With unit "Main" and directory "/work/", the creator names "/work/Main.cpp" and "/work/Main.h".
void FillCreator(TAutoModuleCreator& creator, const classlib::TStringList& items) {
    creator.Ancestor = Item(items, 0);
    creator.FormName = Item(items, 1);
    creator.Unit = Item(items, 2);
    creator.Dir = Item(items, 3);
}

}  // namespace

// The common course of CreateFile and CreateForm. The creator's type selects how the leading items
// are stored, and run selects the IDE call. itemCount must match the FillCreator overload, with
// code and flags as the last two items.
template <class TCreator>
void TZedoDirerator::CreateModule(TCreator& creator, const std::string& args, int itemCount,
                                  std::string_view badArguments,
                                  bool (TZedoDirerator::*run)(TCreator&, ide::TIFormInterface*&)) {
    classlib::TStringList items;
    SplitArgs(items, args);
    const bool good = items.Count() == itemCount;
    {
        const TCodeFlagsScope flagsScope(*this);
        if (good) {
            FillCreator(creator, items);
            // Counted from the end so that both layouts fit: with 5 items the code is item 3 and
            // the flags are item 4, with 6 items they are 4 and 5.
            const std::string flags = Item(items, itemCount - 1);
            creator.Flags = ModuleFlagsOf(flags);
            // bExisting is no IDE flag and is not in the table of ModuleFlagsOf, so it reaches
            // only the creator's Existing.
            creator.Existing = HasFlag(flags, "bExisting");
            ParseCodeFlags(Item(items, itemCount - 2));
        } else {
            ReportError(std::string(badArguments) + args);
        }
        // Must come before TakeForm, which overwrites the pointers. It also runs for bad
        // arguments, so a failed command does not leave later lines working on the previous form.
        Context->Drop();
        if (!good) return;
        // The result of run is not needed: after a failure form is still null, and TakeForm then
        // leaves the dropped context empty.
        ide::TIFormInterface* form = nullptr;
        (this->*run)(creator, form);
        TakeForm(form);
    }
    // Found once the code switches are gone: finding the designer asks nothing of the macro.
    if (Context->CurForm) Context->CurDesigner = DesignerOfForm(Context->CurForm);
}

void TZedoDirerator::DoCreateFile(const std::string& args) {
    TAutoFileCreator creator(ModuleSourceEvent(), ErrorEvent());
    CreateModule(creator, args, 5,
                 "Bad arguments to CreateFile. Need Unit,Suffix,Dir,Code,Flags not ",
                 &TZedoDirerator::RunFileCreator);
}

void TZedoDirerator::DoCreateForm(const std::string& args) {
    TAutoModuleCreator creator(ModuleSourceEvent(), ErrorEvent(), *Host.UI);
    CreateModule(creator, args, 6,
                 "Bad arguments to CreateForm. Need Ancestor,Form,Unit,Dir,Code,Flags. Not ",
                 &TZedoDirerator::RunModuleCreator);
}

void TZedoDirerator::DoOpenProject(const std::string& args) {
    // The old form and component are released before the IDE is asked to switch projects, so the
    // context is empty even if opening fails.
    Context->Drop();
    Context->ProjectOpen = Host.ToolServices->OpenProject(args);
}

// A form that is already open is used as it stands. Otherwise its unit is looked up in the project
// and opened, and the IDE is asked again. That second answer can still be null, so the caller has
// to test it.
ide::TIModuleInterface* TZedoDirerator::OpenFormModule(const std::string& formName) {
    if (ide::TIModuleInterface* open = Host.ToolServices->GetFormModuleInterface(formName)) {
        return open;
    }
    const std::string file = FindUnitFileOfForm(formName);
    if (file.empty()) return nullptr;
    Host.ToolServices->OpenFile(file);
    return Host.ToolServices->GetFormModuleInterface(formName);
}

// An empty result means that no unit visited has this form, and OpenFormModule then opens nothing.
std::string TZedoDirerator::FindUnitFileOfForm(const std::string& formName) {
    tagTAPEnumModuleData data{formName, {}, true};
    Host.ToolServices->EnumProjectUnits(FindFormUnit, &data);
    return data.FileName;
}

void TZedoDirerator::DoOpenForm(const std::string& args) {
    Context->Drop();
    TInterfaceRef<ide::TIModuleInterface> module(OpenFormModule(args));
    // The context has been dropped already, so a form that is not found leaves nothing current and
    // no message is shown.
    if (!module) return;
    TakeForm(module->GetFormInterface());
    if (Context->CurForm) Context->CurDesigner = DesignerOfForm(Context->CurForm);
}

// args names the key that receives the outcome, which the script can read afterwards. If the
// project was not closed, the current form and component stay. ProjectOpen is asked of the IDE
// again instead of being derived from that outcome.
void TZedoDirerator::DoCloseProject(const std::string& args) {
    const bool closed = Host.ToolServices->CloseProject();
    SetVal(args, BoolText(closed));
    // Nothing may act on what a closed project held.
    if (closed) Context->Drop();
    Context->ProjectOpen = !Host.ToolServices->GetProjectName().empty();
}

void TZedoDirerator::DoSaveFile(const std::string& args) {
    const TCodeFlagsScope flagsScope(*this);
    classlib::TStringList items;
    SplitArgs(items, args);
    if (items.Count() != 4) {
        ReportError("Bad arguments to SaveFile. Need Dir,Unit,Suffix,Code not " + args);
        return;
    }
    const std::string target = Item(items, 0) + Item(items, 1) + Item(items, 2);
    // The switches must be in place before ExpandAsSource, whose expansion reads them. The guard
    // above removes them again after the write.
    ParseCodeFlags(Item(items, 3));
    const std::string text = ExpandAsSource();
    // Written beside the target and renamed over it: a failed write leaves the old file whole.
    try {
        Host.Files->WriteFile(target, text);
    } catch (const classlib::Exception&) {
        ReportError("Error saving file " + target);
    }
}

void TZedoDirerator::DoNotAutoCreate(const std::string& args) {
    TInterfaceRef<ide::TIModuleInterface> project(
        Host.ToolServices->GetModuleInterface(Host.ToolServices->GetProjectName()));
    if (!project) return;
    TInterfaceRef<ide::TIEditorInterface> editor(project->GetEditorInterface());
    if (!editor) return;
    TEditorStrings lines(*editor);
    // For "MainForm" this looks for "Application->CreateForm(__classid(TMainForm)". The closing
    // bracket keeps "Main" from matching TMainForm. Spacing and case must agree exactly.
    const std::string needle = "Application->CreateForm(__classid(T" + args + ")";
    for (int i = 0; i < lines.GetCount(); ++i) {
        if (lines.Get(i).find(needle) != std::string::npos) {
            // Only the first matching line goes. The editor is written back just in this case, so
            // a source without the line stays untouched.
            lines.Delete(i);
            lines.SaveToEditor(*editor);
            return;
        }
    }
}

// The three items are names of keys, not the names themselves. The values are looked up, made
// unique and stored under the same keys. An unknown key reads as empty, which lets MakeUniqueNames
// choose that name.
void TZedoDirerator::DoEnsureUniqueName(const std::string& args) {
    classlib::TStringList items;
    SplitArgs(items, args);
    if (items.Count() != 3) {
        ReportError("EnsureUniqueNames: expecting form,unit,dir but got " + args);
        return;
    }
    std::string form, unit, dir;
    KeyLookup(items.Strings(0), nullptr, form);
    KeyLookup(items.Strings(1), nullptr, unit);
    KeyLookup(items.Strings(2), nullptr, dir);
    MakeUniqueNames(form, unit, dir);
    SetVal(items.Strings(0), form);
    SetVal(items.Strings(1), unit);
    SetVal(items.Strings(2), dir);
}

void TZedoDirerator::MakeUniqueNames(std::string& form, std::string& unit, std::string& dir) {
    std::string ident, file;
    if (!Host.ToolServices->GetNewModuleName(ident, file)) {
        if (unit.empty()) unit = "BadTools.cpp";
        if (form.empty()) form = "BadToolsForm";
        dir.clear();
        return;
    }
    ident = classlib::LowerCase(ident);
    if (!ident.empty())
        ident[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(ident[0])));
    // With "UNIT1" proposed and no names given, the bases become "Unit1" and "Form1". A name from
    // the script replaces its base.
    std::string unitBase = ident;
    std::string formBase = "Form" + FromFifth(ident);
    if (!form.empty()) formBase = form;
    if (!unit.empty()) unitBase = unit;
    // A number a 32-bit counter cannot hold counts as none, so that counting on cannot overflow.
    int start = 0;
    // The form's base alone decides how both names are counted. "Form1" is numbered and starts at
    // 1, while "MainForm" is not, because its tail is "Form".
    const bool numbered = classlib::TryStrToInt(FromFifth(formBase), start);
    long long counter = numbered ? start : 0;
    std::string unitCandidate = unitBase;
    std::string formCandidate = formBase;
    // The IDE answers each candidate from its index of names: visiting every unit for each one
    // would make adding units grow with the square of their number.
    while (Host.ToolServices->ProjectHasUnitOrForm(unitCandidate, formCandidate)) {
        // The bases are tried unchanged first, and both names then share one number. If "Unit1" or
        // "Form1" is taken, the next pair is "Unit2" and "Form2". Unnumbered bases "Main" and
        // "MainForm" go on as "Main1" and "MainForm1".
        ++counter;
        if (numbered) {
            unitCandidate = unitBase.substr(0, 4) + std::to_string(counter);
            formCandidate = formBase.substr(0, 4) + std::to_string(counter);
        } else {
            unitCandidate = unitBase + std::to_string(counter);
            formCandidate = formBase + std::to_string(counter);
        }
    }
    unit = std::move(unitCandidate);
    form = std::move(formCandidate);
    // A directory given by the script wins over the one the IDE proposed.
    if (dir.empty()) dir = classlib::ExtractFilePath(file);
}
