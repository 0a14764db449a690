// The script engine: runs a macro against the IDE. Each output line of the preprocessor is one
// script line (a command, a property line or a component-editor verb line) and runs before the
// next line is expanded, so a value a command sets shows in the references of the lines after
// it. The same macro, expanded again with xScript off, is the source of what the script creates.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/creators.h"
#include "engine/script_values.h"
#include "platform/classlib/components.h"
#include "platform/classlib/resources.h"
#include "platform/classlib/streams.h"
#include "platform/classlib/strings.h"
#include "platform/ide/design_intf.h"
#include "platform/ide/interfaces.h"
#include "platform/ide/tool_services.h"
#include "platform/os/file_system.h"
#include "platform/ui/user_interface.h"
#include "preprocessor/mac.h"

// What an engine works with. Everything pointed to outlives every engine that uses it.
struct TEngineHost {
    ui::TUserInterface* UI;
    ide::TIToolServices* ToolServices;
    const classlib::TResourceModule* Package;  // the package: its resources and its file
    os::TFileSystem* Files;                    // where --SaveFile writes
};

// Gives an interface back when the holder goes.
struct TReleaseInterface {
    void operator()(ide::TInterface* held) const { held->Release(); }
};
template <class TInterfaceType>
using TInterfaceRef = std::unique_ptr<TInterfaceType, TReleaseInterface>;

// How deep --Call may nest before the next call is refused: no sane macro gets near it, and a
// macro that calls itself stops here instead of exhausting the stack.
inline constexpr int kMaxCallDepth = 64;
// How many calls one run may make, those of the macros it calls included, before the next is
// refused: the depth bound alone lets a macro that calls itself twice run 2^63 times.
inline constexpr int kMaxCallsPerRun = 10000;

class TZedoDirerator : public classlib::TComponent {
  public:
    // macroName is a file name, or "*" and the name of a data resource of the package;
    // callPath is what error captions show after "Error in ".
    TZedoDirerator(classlib::TComponent* owner, const TEngineHost& host, std::string macroName,
                   std::string callPath);
    ~TZedoDirerator() override;

    // Runs the macro once. Faults of its lines are reported, not returned; a macro that cannot
    // be loaded, and any exception the IDE raises, leave Run as an exception.
    void Run();

    // Replaces the value named key (ignoring case), or appends one.
    void SetVal(std::string_view key, std::string_view text);
    // The lookup handler of every TMac of this engine: script values, then code switches, then
    // the built-in keys. found, when given, tells whether any of them knew key.
    void KeyLookup(const std::string& key, bool* found, std::string& value);
    // The error path of every command: a box captioned "Error in " + CallPath, unless Shift is
    // held down, that names the macro line of the script line that ran the command (for a
    // macro that could not start, the --Call line that called it).
    void ReportError(std::string_view message);
    static std::string BoolText(bool b) { return b ? "true" : ""; }
    // Fills list with the comma-separated items of text.
    static void SplitArgs(classlib::TStringList& list, std::string_view text);

    // The whole macro expanded as the source of a new module or project (xScript off).
    std::string ModuleSource(bool isHeader, std::string_view unitName, std::string_view formName,
                             std::string_view ancestorName);
    std::string ProjectSource(bool isOption, std::string_view projectName);

    // Fills CodeFlags from a code argument such as "bBody+bOther-", for the duration of one
    // creating command, which empties it again with ClearCodeFlags.
    void ParseCodeFlags(std::string_view code);
    void ClearCodeFlags() { CodeFlags.Clear(); }

    // The IDE's creation calls with a creator, reporting what they raise through the creator's
    // OnError: true when the call raised nothing. The module creators also hand back the new
    // module's form (the caller releases it), or null.
    bool RunProjectCreator(TAutoProjectCreator& creator);
    bool RunFileCreator(TAutoFileCreator& creator, ide::TIFormInterface*& form);
    bool RunModuleCreator(TAutoModuleCreator& creator, ide::TIFormInterface*& form);
    // The designer of form, found through the component library by the form's name, or null.
    ide::TFormDesigner* DesignerOfForm(ide::TIFormInterface* form);
    // The module of the named form, opening the unit that holds it when it is closed; null when
    // no unit holds it. The caller releases it.
    ide::TIModuleInterface* OpenFormModule(const std::string& formName);
    // The file of the project's last unit whose form has that name, letter case ignored.
    std::string FindUnitFileOfForm(const std::string& formName);
    // Makes form and unit names that no unit of the project has, and fills an empty dir.
    void MakeUniqueNames(std::string& form, std::string& unit, std::string& dir);

    const classlib::TStringList& GetValueKeys() const { return Values.Keys(); }

  private:
    // The working context of one Run, shared by its commands.
    struct TRunContext {
        std::unique_ptr<TMac> Mac;
        ide::TIFormInterface* CurForm = nullptr;            // one reference held
        ide::TIComponentInterface* CurComponent = nullptr;  // one reference held
        ide::TFormDesigner* CurDesigner = nullptr;          // the IDE's; never freed here
        bool ProjectOpen = false;
        ~TRunContext();
        void DropForm();
        void DropComponent();
        // Form, component and designer all let go.
        void Drop();
    };
    using TCommandHandler = void (TZedoDirerator::*)(const std::string& args);
    struct TCommand {
        std::string_view Name;
        TCommandHandler Handler;
        bool NeedsComponent;  // matched only while a component is current
    };
    static const TCommand kCommands[];

    void LoadMacroText();
    // The context after a creation or an opening: form (one reference, or null) becomes
    // current, with its root component and its designer.
    void TakeForm(ide::TIFormInterface* form);
    // Runs one module creation call as RunFileCreator and RunModuleCreator do.
    bool RunModuleCall(const std::function<ide::TIModuleInterface*()>& create,
                       const TCreatorErrorEvent& onError, ide::TIFormInterface*& form);
    TModuleSourceEvent ModuleSourceEvent();
    // --CreateFile and --CreateForm: the items fill the creator, the last two being the code
    // and the flags; the IDE creates the module through run, and its form becomes current.
    template <class TCreator>
    void CreateModule(TCreator& creator, const std::string& args, int itemCount,
                      std::string_view badArguments,
                      bool (TZedoDirerator::*run)(TCreator&, ide::TIFormInterface*&));
    void RunLine(std::string_view line);
    std::string ExpandAsSource();
    // A preprocessor over the macro text; what it reports names the line its scan is on.
    std::unique_ptr<TMac> NewMac();
    TMacLookupEvent LookupEvent();
    // What the creators report through: as ReportError.
    TMacErrorEvent ErrorEvent();
    // "FILE:LINE" for line of this engine's macro.
    std::string Where(int line) const { return MacroName + ":" + std::to_string(line); }
    // Where a command fault points: the line the run delivered last, or, before the run has a
    // text, where the caller's fault would point; empty when there is neither.
    std::string CommandPlace() const;
    // An error box naming where, "FILE:LINE", when it is not empty.
    void ReportErrorAt(const std::string& where, std::string_view message);
    // The value of a built-in key (names compared exactly); false for any other name.
    bool BuiltInKey(std::string_view key, std::string& value) const;

    // The commands, each given the line's argument text.
    void DoCall(const std::string& args);
    void DoIsComponentInstalled(const std::string& args);
    void DoCloseProject(const std::string& args);
    void DoNotAutoCreate(const std::string& args);
    void DoEnsureUniqueName(const std::string& args);
    void DoIcon(const std::string& args);
    void DoBitmap(const std::string& args);
    void DoIsFormValid(const std::string& args);
    void DoIsComponentValid(const std::string& args);
    void DoIsProjectValid(const std::string& args);
    void DoSetVal(const std::string& args);
    void DoMessageBox(const std::string& args);
    void DoGetVals(const std::string& args);
    void DoCreateProject(const std::string& args);
    void DoSaveFile(const std::string& args);
    void DoCreateFile(const std::string& args);
    void DoCreateForm(const std::string& args);
    void DoCreateComponent(const std::string& args);
    void DoFindComponent(const std::string& args);
    void DoFindFormComponent(const std::string& args);
    void DoGetSubComponent(const std::string& args);
    void DoOpenProject(const std::string& args);
    void DoOpenForm(const std::string& args);
    void DoGetProp(const std::string& args);

    // Property and verb lines, handed the current component and its designer: the property
    // editor of a dotted path is handed the text, or asked for its text; the component
    // editor's verbs of that text run. What an editor raises ends the run.
    void SetPropertyText(ide::TIComponentInterface* component, ide::TFormDesigner* designer,
                         std::string_view name, std::string_view value);
    std::string GetPropertyText(ide::TIComponentInterface* component, ide::TFormDesigner* designer,
                                std::string_view name);
    void ExecuteVerb(ide::TIComponentInterface* component, ide::TFormDesigner* designer,
                     std::string_view verb);
    // The enumeration handlers, for one level whose remaining path is path: the level keeps
    // its own path for the editors it has not yet visited.
    void SetPropProc(ide::TPropertyEditor& editor, std::string_view path);
    void GetPropProc(ide::TPropertyEditor& editor, std::string_view path);
    // Hands every property editor of component to proc, with PropPath as the path left.
    void VisitProperty(ide::TIComponentInterface* component, ide::TFormDesigner* designer,
                       void (TZedoDirerator::*proc)(ide::TPropertyEditor&, std::string_view));
    // --Icon and --Bitmap: loads source into the current TImage's picture.
    template <class TPicture>
    void LoadPicture(const std::string& source, std::string_view notFound);

    TScriptValues Values;  // ValueKeys and ValueTexts
    classlib::TStringList CodeFlags;
    bool IsScript = false;
    bool IsHeader = false;
    bool IsOption = false;
    std::string ExpertPath;
    std::string CreatedProject;
    std::string CreatedForm;
    std::string CreatedUnit;
    std::string CreatedAncestor;
    std::string MacroName;
    std::string CallPath;
    std::unique_ptr<classlib::TMemoryStream> MacroText;
    std::string PropPath;
    std::string PropValue;
    bool PropFound = false;

    // What the calls of one run have spent: kept by the engine RunMacro makes and shared with
    // every engine called below it.
    struct TCallBudget {
        int Calls = 0;
        bool DepthRefused = false;  // whether a refusal was reported, for each bound
        bool CountRefused = false;
    };
    // Reports message unless a refusal of the same bound was reported in this run.
    void RefuseCall(bool& refusedBefore, const std::string& message);

    TEngineHost Host;
    const TZedoDirerator* Caller = nullptr;  // the engine whose --Call made this one
    int CallDepth = 0;  // 0 for the engine RunMacro makes, one more for each --Call below it
    TCallBudget OwnBudget;
    TCallBudget* Budget = &OwnBudget;
    TRunContext* Context = nullptr;  // set while Run runs
};

// Runs macroName once in a fresh engine, with the "key=value" entries of values (or none) as
// its first script values; entries without "=" are skipped.
void RunMacro(const TEngineHost& host, const std::string& macroName, const std::string& callPath,
              const classlib::TStringList* values);
