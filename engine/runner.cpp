// The runner: loading a macro, the line loop, the command table, key look-up, error reports,
// the source expansions and --Call.
#include "engine/script_line.h"
#include "engine/zedodir.h"
#include "platform/classlib/exceptions.h"
#include "platform/classlib/sysutils.h"

namespace {

// Puts a flag back as it was when the scope ends, however it ends.
class TRestoreFlag {
  public:
    // Only remembers the value; the user of the guard sets the new one afterwards. Nested guards
    // on one flag unwind in reverse order, each restoring what it found.
    explicit TRestoreFlag(bool& flag) : flag_(flag), saved_(flag) {}
    ~TRestoreFlag() { flag_ = saved_; }
    TRestoreFlag(const TRestoreFlag&) = delete;
    TRestoreFlag& operator=(const TRestoreFlag&) = delete;

  private:
    bool& flag_;
    bool saved_;
};

}  // namespace

// The order matters: the first name the command word starts with wins.
const TZedoDirerator::TCommand TZedoDirerator::kCommands[] = {
    {"--Call", &TZedoDirerator::DoCall, false},
    {"--IsComponentInstalled", &TZedoDirerator::DoIsComponentInstalled, false},
    {"--CloseProject", &TZedoDirerator::DoCloseProject, false},
    {"--NotAutoCreate", &TZedoDirerator::DoNotAutoCreate, false},
    {"--EnsureUniqueName", &TZedoDirerator::DoEnsureUniqueName, false},
    {"--Icon", &TZedoDirerator::DoIcon, true},
    {"--Bitmap", &TZedoDirerator::DoBitmap, true},
    {"--IsFormValid", &TZedoDirerator::DoIsFormValid, false},
    {"--IsComponentValid", &TZedoDirerator::DoIsComponentValid, false},
    {"--IsProjectValid", &TZedoDirerator::DoIsProjectValid, false},
    {"--SetVal", &TZedoDirerator::DoSetVal, false},
    {"--MessageBox", &TZedoDirerator::DoMessageBox, false},
    {"--GetVals", &TZedoDirerator::DoGetVals, false},
    {"--CreateProject", &TZedoDirerator::DoCreateProject, false},
    {"--SaveFile", &TZedoDirerator::DoSaveFile, false},
    {"--CreateFile", &TZedoDirerator::DoCreateFile, false},
    {"--CreateForm", &TZedoDirerator::DoCreateForm, false},
    {"--CreateComponent", &TZedoDirerator::DoCreateComponent, false},
    {"--FindComponent", &TZedoDirerator::DoFindComponent, false},
    {"--FindFormComponent", &TZedoDirerator::DoFindFormComponent, false},
    {"--GetSubComponent", &TZedoDirerator::DoGetSubComponent, false},
    {"--OpenProject", &TZedoDirerator::DoOpenProject, false},
    {"--OpenForm", &TZedoDirerator::DoOpenForm, false},
    {"--GetProp", &TZedoDirerator::DoGetProp, false},
};

TZedoDirerator::TZedoDirerator(classlib::TComponent* owner, const TEngineHost& host,
                               std::string macroName, std::string callPath)
    : classlib::TComponent(owner),
      MacroName(std::move(macroName)),
      CallPath(std::move(callPath)),
      Host(host) {
    ExpertPath = classlib::ExtractFilePath(Host.Package->FileName());
    // "/opt/tools/" becomes "/opt/tools", so scripts that use xExpertPath add the separator
    // themselves. An empty path does not end in "/", so pop_back never meets an empty string.
    if (ExpertPath.ends_with('/')) ExpertPath.pop_back();
}

TZedoDirerator::~TZedoDirerator() = default;

TZedoDirerator::TRunContext::~TRunContext() {
    Drop();
}

// The pointer is cleared after the release, so a second call does nothing. Drop can therefore run
// in a command and again in the destructor.
void TZedoDirerator::TRunContext::DropForm() {
    if (CurForm) CurForm->Release();
    CurForm = nullptr;
}

void TZedoDirerator::TRunContext::DropComponent() {
    if (CurComponent) CurComponent->Release();
    CurComponent = nullptr;
}

void TZedoDirerator::TRunContext::Drop() {
    DropForm();
    DropComponent();
    // The designer is only borrowed: it is forgotten here, not released like the form and
    // component.
    CurDesigner = nullptr;
}

void TZedoDirerator::Run() {
    // This also protects LoadMacroText, which looks at the first character of the name.
    if (MacroName.empty()) {
        ReportError("Macro " + MacroName + " not found");
        return;
    }
    LoadMacroText();
    // Whatever ends the run, the context lets go of what it holds and the text goes.
    struct TRunScope {
        TZedoDirerator& engine;
        TRunContext context;
        explicit TRunScope(TZedoDirerator& e) : engine(e) { engine.Context = &context; }
        ~TRunScope() {
            // The order matters. The engine forgets the context first, then the TMac goes, and
            // only then the text, which the TMac was given as a bare pointer. The context's own
            // destructor runs after this body and releases the form and component.
            engine.Context = nullptr;
            context.Mac.reset();
            engine.MacroText.reset();
        }
    } scope(*this);
    // The lines of the run see xScript as true. ExpandAsSource turns it off while the same text is
    // expanded as a source.
    IsScript = true;
    scope.context.Mac = NewMac();
    scope.context.ProjectOpen = !Host.ToolServices->GetProjectName().empty();
    std::string line;
    while (scope.context.Mac->NextLine(line)) RunLine(line);
}

void TZedoDirerator::LoadMacroText() {
    auto text = std::make_unique<classlib::TMemoryStream>();
    // A leading "*" marks a resource: "*Main" loads the resource "Main" from the package. Other
    // names are read as files.
    if (MacroName.front() == '*') {
        classlib::TResourceStream resource(*Host.Package, std::string_view(MacroName).substr(1),
                                           classlib::RT_RCDATA);
        text->WriteText(resource.ReadToEnd());
    } else {
        // Up to the first NUL, where every expansion of the text ends anyway.
        text->WriteText(classlib::ReadTextFile(MacroName));
    }
    // Writing left the position at the end, and readers of the text start from the beginning.
    text->Seek(0, classlib::TSeekOrigin::soBeginning);
    // Stored only once the loading is complete. If it throws, MacroText does not receive a
    // half-filled stream.
    MacroText = std::move(text);
}

// Commands come first. A line that matches none is a property assignment or a verb for the current
// component, and needs its designer as well. Other lines are passed over without a report.
void TZedoDirerator::RunLine(std::string_view line) {
    const TScriptLine script = ClassifyLine(line);
    for (const TCommand& command : kCommands) {
        // Without a current component such a command is skipped here, and the test after the loop
        // then drops the line without a message.
        if (command.NeedsComponent && !Context->CurComponent) continue;
        if (script.Word.starts_with(command.Name)) {
            (this->*command.Handler)(std::string(script.Arguments));
            return;
        }
    }
    if (!Context->CurComponent || !Context->CurDesigner) return;
    if (script.Delimiter == '=') {
        SetPropertyText(Context->CurComponent, Context->CurDesigner, script.Word,
                        PropertyValue(script.Arguments));
    } else if (script.Delimiter == ':') {
        // The verb is the text after the colon; the word before it is not used.
        ExecuteVerb(Context->CurComponent, Context->CurDesigner, script.Arguments);
    }
}

void TZedoDirerator::SetVal(std::string_view key, std::string_view text) {
    Values.Set(key, text);
}

// The first source that knows the key wins: values set by scripts or callers, then code switches,
// then the built-in keys. A script can thus override a built-in key with SetVal. An unknown key
// leaves value empty.
void TZedoDirerator::KeyLookup(const std::string& key, bool* found, std::string& value) {
    // Set early so that only the failing path at the end has to change it. Callers that do not
    // care pass null.
    if (found) *found = true;
    if (const std::string* text = Values.Find(key)) {
        value = *text;
        return;
    }
    if (CodeFlags.Count() > 0) {
        if (CodeFlags.IndexOf(key + "+") >= 0) {
            value = "true";
            return;
        }
        // A switch that is off counts as found with an empty text. With "Menu+" the key "Menu"
        // gives "true", and with "Menu-" it gives an empty text.
        if (CodeFlags.IndexOf(key + "-") >= 0) {
            value.clear();
            return;
        }
    }
    if (!BuiltInKey(key, value)) {
        if (found) *found = false;
        value.clear();
    }
}

// Leaves value alone when the key is unknown; KeyLookup clears it in that case.
bool TZedoDirerator::BuiltInKey(std::string_view key, std::string& value) const {
    if (key == "xScript") {
        value = BoolText(IsScript);
    } else if (key == "xHeader") {
        value = BoolText(IsHeader);
    } else if (key == "xOption") {
        value = BoolText(IsOption);
    } else if (key == "xExpertPath") {
        value = ExpertPath;
    } else if (key == "xCreatedProject") {
        value = CreatedProject;
    } else if (key == "xCreatedForm") {
        value = CreatedForm;
    } else if (key == "xCreatedUnit") {
        value = CreatedUnit;
    } else if (key == "xCreatedAncestor") {
        value = CreatedAncestor;
    } else {
        return false;
    }
    return true;
}

void TZedoDirerator::ReportError(std::string_view message) {
    ReportErrorAt(CommandPlace(), message);
}

void TZedoDirerator::ReportErrorAt(const std::string& where, std::string_view message) {
    // Holding Shift suppresses the boxes, which lets a user get through a run that reports many
    // errors.
    if (Host.UI->ShiftDown()) return;
    const std::string caption = "Error in " + CallPath;
    if (where.empty()) {
        Host.UI->ErrorBox(message, caption);
    } else {
        Host.UI->ErrorBoxAt(where, message, caption);
    }
}

// Before its own lines are being read, as when its macro name is empty, a called macro has no
// place of its own. The error then points at the line of the calling macro, and at the top of the
// chain the place is empty.
std::string TZedoDirerator::CommandPlace() const {
    if (Context && Context->Mac) return Where(Context->Mac->DeliveredLine());
    return Caller ? Caller->CommandPlace() : std::string();
}

std::unique_ptr<TMac> TZedoDirerator::NewMac() {
    // The handler is made before the TMac it reports for, so it finds it through this slot.
    auto self = std::make_shared<const TMac*>(nullptr);
    auto mac = std::make_unique<TMac>(MacroText.get(), LookupEvent(),
                                      [this, self](const std::string& message) {
                                          // Uses the line being scanned, not the line last
                                          // delivered as CommandPlace does, since a fault can turn
                                          // up in the middle of an expansion. The handler must not
                                          // fire before the slot is filled below, because until
                                          // then it holds null.
                                          ReportErrorAt(Where((*self)->ScanLine()), message);
                                      });
    *self = mac.get();
    return mac;
}

TMacLookupEvent TZedoDirerator::LookupEvent() {
    return [this](const std::string& key, bool& found, std::string& value) {
        KeyLookup(key, &found, value);
    };
}

TMacErrorEvent TZedoDirerator::ErrorEvent() {
    return [this](const std::string& message) { ReportError(message); };
}

std::string TZedoDirerator::ExpandAsSource() {
    // Only a running engine has a text; outside Run there is no source to give.
    if (!MacroText) return {};
    TRestoreFlag script(IsScript);
    // Lets the macro tell by xScript whether it is being run or expanded. The guard puts the flag
    // back before the next script line is read.
    IsScript = false;
    // What ExpandMacro does, but over a TMac of our own, so that a fault in the text names the
    // line of the text it stands on.
    const std::unique_ptr<TMac> mac = NewMac();
    std::string text;
    mac->AppendLines(text, std::string::npos);
    return text;
}

std::string TZedoDirerator::ModuleSource(bool isHeader, std::string_view unitName,
                                         std::string_view formName, std::string_view ancestorName) {
    // These names stay after the call, so that script lines following the creation can read them
    // as xCreatedUnit, xCreatedForm and xCreatedAncestor. IsHeader, in contrast, holds only for
    // this expansion.
    CreatedUnit = unitName;
    CreatedForm = formName;
    CreatedAncestor = ancestorName;
    TRestoreFlag header(IsHeader);
    IsHeader = isHeader;
    return ExpandAsSource();
}

std::string TZedoDirerator::ProjectSource(bool isOption, std::string_view projectName) {
    // Kept after the expansion for xCreatedProject, while IsOption is put back.
    CreatedProject = projectName;
    TRestoreFlag option(IsOption);
    IsOption = isOption;
    return ExpandAsSource();
}

void TZedoDirerator::RefuseCall(bool& refusedBefore, const std::string& message) {
    // A macro that runs into a bound runs into it again and again: one box says it all.
    if (refusedBefore) return;
    refusedBefore = true;
    ReportError(message);
}

// Runs another macro in an engine of its own. Two bounds stop runaway scripts: the depth of
// nesting, which ends endless recursion, and the number of calls in the whole run, which ends wide
// call trees that stay shallow.
void TZedoDirerator::DoCall(const std::string& args) {
    // Tests the depth the child would have, so no engine started here reaches kMaxCallDepth.
    if (CallDepth + 1 >= kMaxCallDepth) {
        RefuseCall(Budget->DepthRefused, "Call of " + args + " refused: macros nested " +
                                             std::to_string(kMaxCallDepth) + " deep");
        return;
    }
    if (Budget->Calls >= kMaxCallsPerRun) {
        RefuseCall(Budget->CountRefused, "Call of " + args + " refused: the run has made " +
                                             std::to_string(kMaxCallsPerRun) + " calls");
        return;
    }
    // Counted before the child exists, so a call whose macro fails to load uses up the budget too.
    ++Budget->Calls;
    auto child = std::make_unique<TZedoDirerator>(this, Host, args, CallPath + "->" + args);
    child->Caller = this;
    child->CallDepth = CallDepth + 1;
    // Parent and child use the same budget, so calls are counted over the whole tree and each kind
    // of refusal is shown once per run, not once per macro.
    child->Budget = Budget;
    for (int i = 0; i < Values.Keys().Count(); ++i) {
        // The child gets copies before it runs, so its first line can already read them. Nothing
        // is copied back here afterwards.
        child->SetVal(Values.Keys().Strings(i), Values.Texts().Strings(i));
    }
    child->Run();
}

void RunMacro(const TEngineHost& host, const std::string& macroName, const std::string& callPath,
              const classlib::TStringList* values) {
    // Freed on the way out also when Run raises: nothing of a failed run is worth keeping.
    auto engine = std::make_unique<TZedoDirerator>(nullptr, host, macroName, callPath);
    // values may be null, which starts the macro without any.
    for (int i = 0; values && i < values->Count(); ++i) {
        const std::string& entry = values->Strings(i);
        // Split at the first "=", so "path=a=b" sets "path" to "a=b". An entry without "=" is
        // skipped.
        const std::size_t eq = entry.find('=');
        if (eq != std::string::npos) engine->SetVal(entry.substr(0, eq), entry.substr(eq + 1));
    }
    engine->Run();
}
