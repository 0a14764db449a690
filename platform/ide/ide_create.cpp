// The IDE's creation calls: every question asked of the creator first, in one order, then the
// new project or module committed whole. Whatever the creator raises leaves the IDE as it was.
#include <algorithm>
#include <functional>

#include "platform/classlib/exceptions.h"
#include "platform/classlib/streams.h"
#include "platform/classlib/sysutils.h"
#include "platform/ide/handles.h"
#include "platform/ide/ide.h"
#include "platform/ide/paths.h"
#include "platform/ide/project_files.h"
#include "platform/ide/project_source.h"

namespace ide {

namespace {

// Releases an interface lent to a creator for one call, however the call ends.
template <class TInterfaceType>
class TLent {
  public:
    explicit TLent(TInterfaceType* lent) : lent_(lent) {}
    ~TLent() {
        if (lent_) lent_->Release();
    }
    TLent(const TLent&) = delete;
    TLent& operator=(const TLent&) = delete;
    TInterfaceType* Get() const { return lent_; }

  private:
    TInterfaceType* lent_;
};

}  // namespace

bool TIde::OnDisk(const std::string& path) const {
    return files_.Stat(path).Kind != os::TFileKind::Missing;
}

std::shared_ptr<TEditBuffer> TIde::NewBuffer(const std::string& path, bool existing,
                                             const std::function<std::string()>& ask) const {
    if (existing) {
        return std::make_shared<TEditBuffer>(path, files_.ReadFile(path, kReadLimit), false);
    }
    return std::make_shared<TEditBuffer>(path, ask(), true);
}

void TIde::CheckNewFile(const std::string& path, bool existing,
                        std::vector<std::string>& unheld) const {
    // The project file lists files one a line: a name that would break its line could never
    // be read back.
    if (path.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
        throw classlib::EFCreateError("Cannot create file " + QuotedLine(path) +
                                      ": a file name cannot hold a line end or a NUL byte");
    }
    const std::string folder = FolderOf(path);
    if (!files_.IsFolder(folder)) {
        throw classlib::EFCreateError("Cannot create file " + path + ": the folder " + folder +
                                      " does not exist");
    }
    if (const auto held = heldFiles_.find(path); held != heldFiles_.end()) {
        throw classlib::EFCreateError("Cannot create file " + path + ": it is " + held->second +
                                      ", which the IDE holds already");
    }
    if (existing && !OnDisk(path)) {
        throw classlib::EFOpenError("Cannot open file " + path + ": there is no such file");
    }
    if (!existing && OnDisk(path)) unheld.push_back(path);
}

void TIde::RefuseUnheld(const std::vector<std::string>& unheld) {
    if (unheld.empty() || replaceUnheld_) return;
    for (const std::string& path : unheld) {
        if (std::find(refused_.begin(), refused_.end(), path) == refused_.end()) {
            refused_.push_back(path);
        }
    }
    throw classlib::EFCreateError("Cannot create file " + unheld.front() +
                                  ": a file of that name is on disk, and the project does not hold "
                                  "it");
}

std::string TIde::NewFormIdent() {
    for (int number = nextFormNumber_;; ++number) {
        std::string ident = "Form" + std::to_string(number);
        if (FindFormModule(ident)) continue;
        // Not past it: the creation that asked may yet fail and leave the name free.
        nextFormNumber_ = number;
        return ident;
    }
}

void TIde::FormNameFreed(std::string_view name) {
    int number = 0;
    if (name.size() > 4 && classlib::LowerCase(name.substr(0, 4)) == "form" &&
        classlib::TryStrToInt(name.substr(4), number) && number > 0 && number < nextFormNumber_) {
        nextFormNumber_ = number;
    }
}

std::string TIde::OtherProjectIn(const std::string& folder, const std::string& projectFile) const {
    if (project_ && project_->IdeFileName != projectFile &&
        FolderOf(project_->IdeFileName) == folder) {
        return project_->IdeFileName;
    }
    for (const std::string& path : ProjectFilesIn(files_, folder)) {
        if (path != projectFile) return path;
    }
    return {};
}

std::shared_ptr<TModule> TIde::BuildModule(TIModuleCreator& creator, TIModuleCreatorEx* extended) {
    const bool existing = creator.GetExisting();
    const std::string requested = creator.GetFileName();
    const std::string fileName = FullPath(requested);
    const std::string headerName = extended ? FullPath(extended->GetIntfName()) : std::string();
    creator.GetFileSystem();
    std::string ancestor = creator.GetAncestorName();
    std::string formIdent = creator.GetFormName();

    const std::string ident = IdentOf(fileName);
    if (ident.empty()) {
        throw classlib::EFCreateError("Cannot create a unit from the file name \"" + requested +
                                      "\": it names no unit");
    }
    std::vector<std::string> unheld;
    CheckNewFile(fileName, existing, unheld);
    if (!headerName.empty()) CheckNewFile(headerName, existing, unheld);
    const bool withForm = extended || !formIdent.empty();
    if (withForm) {
        if (formIdent.empty()) formIdent = NewFormIdent();
        ancestor = FormAncestorOf(ancestor.empty() ? "Form" : ancestor);
        if (FindFormModule(formIdent)) {
            throw classlib::EFCreateError("Cannot create form " + formIdent +
                                          ": a form of that name is in the IDE already");
        }
        if (!existing) CheckNewFile(FormFileOf(fileName), false, unheld);
    }
    RefuseUnheld(unheld);

    auto module = std::make_shared<TModule>();
    module->FileName = fileName;
    module->Ident = ident;
    module->Source = NewBuffer(fileName, existing,
                               [&] { return creator.NewModuleSource(ident, formIdent, ancestor); });
    if (!headerName.empty()) {
        module->Header = NewBuffer(headerName, existing, [&] {
            return extended->NewIntfSource(ident, formIdent, ancestor);
        });
    }
    if (withForm) {
        module->FormFileName = FormFileOf(fileName);
        if (existing && OnDisk(module->FormFileName)) {
            const auto read = LoadModule(files_, fileName);
            module->Form = read->Form;
            module->FormDisk = read->FormDisk;
        } else {
            module->Form = TDesignForm::Make(formIdent, ancestor);
        }
        const TLent<TIFormInterface> form(NewFormInterface(module->Form, count_, library_));
        creator.FormCreated(form.Get());
    }
    if (module->Form) module->Form->Module = module;
    return module;
}

TUnitLines TIde::UnitLinesOf(const TModule& unit, bool mainForm) const {
    const std::string folder = FolderOf(project_->FileName);
    std::string unitFile = unit.FileName;
    if (unitFile.starts_with(folder + "/")) unitFile.erase(0, folder.size() + 1);
    return {std::move(unitFile), unit.Form ? unit.Form->Name() : std::string(), mainForm};
}

void TIde::AddToProjectSource(const TModule& unit, TUnitLines lines) {
    TEditBuffer& source = *project_->Source->Source;
    if (!source.Deferring()) {
        auto pending = std::make_shared<TUnitLinesToAdd>();
        source.Defer(
            [pending](std::string_view text) { return AddUnitLines(text, pending->Lines()); });
        pendingUnitLines_ = std::move(pending);
    }
    pendingUnitLines_->Add(unit, std::move(lines));
}

TIModuleInterface* TIde::CommitModule(const std::shared_ptr<TModule>& module,
                                      TCreateModuleFlags flags) {
    if (flags & cmMarkModified) module->Source->MarkModified();
    if ((flags & cmAddToProject) && project_) {
        AddToProjectSource(*module, UnitLinesOf(*module, (flags & cmMainForm) != 0));
        project_->Units.push_back(module);
        unitNames_.Add(*module);
        project_->Modified = true;
    } else {
        loose_.push_back(module);
    }
    Index(module);
    return Handle(module);
}

TIModuleInterface* TIde::ModuleCreate(TIModuleCreator* creator, TCreateModuleFlags flags) {
    return CommitModule(BuildModule(*creator, nullptr), flags);
}

TIModuleInterface* TIde::ModuleCreateEx(TIModuleCreatorEx* creator, TCreateModuleFlags flags) {
    return CommitModule(BuildModule(*creator, creator), flags);
}

TIModuleInterface* TIde::ProjectCreate(TIProjectCreatorEx* creator, TCreateProjectFlags flags) {
    const bool existing = creator->GetExisting();
    const std::string requested = creator->GetFileName();
    // A new project's names are read against the default folder, not the open project's.
    const std::string fileName =
        requested.empty() ? std::string() : FullPathIn(defaultFolder_, requested);
    const std::string optionRequested = creator->GetOptionName();
    creator->GetFileSystem();
    if (IdentOf(fileName).empty()) {
        throw classlib::EFCreateError("Cannot create a project from the file name \"" + requested +
                                      "\": it names no project");
    }
    const std::string folder = FolderOf(fileName);
    const std::string optionName =
        optionRequested.empty() ? std::string() : FullPathIn(folder, optionRequested);
    std::vector<std::string> unheld;
    CheckNewFile(fileName, existing, unheld);
    if (!optionName.empty()) CheckNewFile(optionName, existing, unheld);
    const std::string projectFile = folder + "/" + IdentOf(fileName) + kProjectFileSuffix;
    if (!existing) CheckNewFile(projectFile, false, unheld);
    if (const std::string other = OtherProjectIn(folder, projectFile); !other.empty()) {
        throw classlib::EFCreateError("Cannot create project " + fileName + ": the folder " +
                                      folder + " holds the project " + other +
                                      ", and a folder holds one project");
    }
    RefuseUnheld(unheld);

    auto project = std::make_unique<TProject>();
    project->FileName = fileName;
    project->OptionName = optionName;
    project->Ident = IdentOf(fileName);
    project->IdeFileName = projectFile;
    // An existing project's file is what a save may replace as read.
    if (existing && OnDisk(projectFile)) {
        project->FileDisk = TDiskStamp::Of(files_.ReadFile(projectFile, kReadLimit));
    }
    project->Flags = flags;
    project->Source = std::make_shared<TModule>();
    project->Source->FileName = fileName;
    project->Source->Ident = project->Ident;
    project->Source->Source =
        NewBuffer(fileName, existing, [&] { return creator->NewProjectSource(project->Ident); });
    if (!optionName.empty()) {
        project->Options = std::make_shared<TModule>();
        project->Options->FileName = optionName;
        project->Options->Ident = IdentOf(optionName);
        project->Options->Source = NewBuffer(
            optionName, existing, [&] { return creator->NewOptionSource(project->Ident); });
    }
    creator->NewDefaultModule();
    {
        const TLent<TIModuleInterface> module(Handle(project->Source));
        creator->NewProjectResource(module.Get());
    }
    const TReplaceChoice choice = project_ && HasUnsavedChanges() && OnReplaceModified
                                      ? OnReplaceModified()
                                      : TReplaceChoice::Save;
    if (choice == TReplaceChoice::Cancel) {
        throw classlib::EFCreateError("Cannot create project " + fileName + ": the open project " +
                                      project_->FileName + " stays open");
    }
    if (choice == TReplaceChoice::Discard) DiscardProject();
    if (!CloseProject()) {
        throw classlib::EFCreateError("Cannot create project " + fileName + ": the open project " +
                                      project_->FileName + " could not be saved");
    }
    if (const std::string refusal = HoldForProject(folder); !refusal.empty()) {
        throw classlib::EFCreateError("Cannot create project " + fileName + ": " + refusal);
    }
    project_ = std::move(project);
    nextUnitNumber_ = 1;
    Reindex();
    return Handle(project_->Source);
}

}  // namespace ide
