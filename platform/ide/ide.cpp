// The IDE's look-ups: files and forms by name, the project's units, new unit names, the
// installed component library.
#include "platform/ide/ide.h"

#include <filesystem>

#include "platform/classlib/exceptions.h"
#include "platform/classlib/strings.h"
#include "platform/classlib/sysutils.h"
#include "platform/ide/handles.h"
#include "platform/ide/paths.h"
#include "platform/ide/project_files.h"

namespace ide {

TIde::TIde(std::string defaultFolder, os::TFileSystem& files, TComponentLibrary library)
    : files_(files), library_(std::move(library)) {
    SetDefaultFolder(defaultFolder);
}

void TIde::SetDefaultFolder(const std::string& folder) {
    defaultFolder_ = std::filesystem::absolute(folder).lexically_normal().string();
    if (defaultFolder_.size() > 1 && defaultFolder_.ends_with('/')) defaultFolder_.pop_back();
}

TIde::~TIde() {
    // Forms may be held past the IDE; a rename then has no IDE to tell.
    for (const auto& [path, module] : byPath_) {
        if (module->Form) module->Form->Renaming = nullptr;
    }
}

std::string TIde::FullPath(const std::string& name) const {
    if (name.empty()) return {};
    return FullPathIn(project_ ? FolderOf(project_->FileName) : defaultFolder_, name);
}

std::string TIde::GetProjectName() {
    return project_ ? project_->FileName : std::string();
}

void TIde::Index(const std::shared_ptr<TModule>& module) {
    byPath_.emplace(module->FileName, module);
    if (project_ && module == project_->Source) {
        heldFiles_.emplace(module->FileName, "the project source of " + project_->Ident);
    } else if (project_ && module == project_->Options) {
        heldFiles_.emplace(module->FileName, "the options file of " + project_->Ident);
    } else {
        const std::string unit = "the unit " + module->Ident;
        heldFiles_.emplace(module->FileName, "the source of " + unit);
        if (module->Header) heldFiles_.emplace(module->Header->FileName(), "the header of " + unit);
        if (module->Form) heldFiles_.emplace(module->FormFileName, "the form file of " + unit);
    }
    byIdent_.emplace(classlib::LowerCase(module->Ident), module);
    if (!module->Form) return;
    byForm_.emplace(classlib::LowerCase(module->Form->Name()), module);
    module->Form->Renaming = [this, held = std::weak_ptr<TModule>(module)](
                                 TDesignForm&, const TFormNames& old, const TFormNames& renamed) {
        if (const auto renamedModule = held.lock()) FollowFormRename(renamedModule, old, renamed);
    };
}

void TIde::Reindex() {
    byPath_.clear();
    byForm_.clear();
    byIdent_.clear();
    heldFiles_.clear();
    unitNames_.Clear();
    nextFormNumber_ = 1;
    if (project_) {
        heldFiles_.emplace(project_->IdeFileName, "the project file of " + project_->Ident);
        Index(project_->Source);
        if (project_->Options) Index(project_->Options);
        for (const auto& unit : project_->Units) {
            Index(unit);
            unitNames_.Add(*unit);
        }
    }
    for (const auto& module : loose_) Index(module);
}

std::shared_ptr<TModule> TIde::FindModule(const std::string& fullPath) const {
    const auto found = byPath_.find(fullPath);
    return found == byPath_.end() ? nullptr : found->second;
}

std::shared_ptr<TModule> TIde::FindFormModule(std::string_view formName) const {
    const auto found = byForm_.find(classlib::LowerCase(formName));
    return found == byForm_.end() ? nullptr : found->second;
}

TIModuleInterface* TIde::Handle(const std::shared_ptr<TModule>& module) {
    return NewModuleInterface(module, count_, library_);
}

TIModuleInterface* TIde::GetModuleInterface(const std::string& fileName) {
    const auto module = FindModule(FullPath(fileName));
    return module && module->Open ? Handle(module) : nullptr;
}

TIModuleInterface* TIde::GetFormModuleInterface(const std::string& formName) {
    const auto module = FindFormModule(formName);
    return module && module->Open ? Handle(module) : nullptr;
}

TOpenForm* TIde::FindOpenForm(std::string_view name) {
    const auto module = FindFormModule(name);
    if (!module || !module->Open) return nullptr;
    TDesignForm& form = *module->Form;
    if (!form.Designer) {
        designers_.push_back(std::make_unique<TDesigner>(module->Form));
        form.Designer = designers_.back().get();
    }
    return form.Designer;
}

bool TIde::EnumProjectUnits(TProjectEnumProc proc, void* param) {
    if (!project_) return true;
    static const std::string kNoForm;
    for (const auto& unit : project_->Units) {
        if (!proc(param, unit->FileName, unit->Ident, unit->Form ? unit->Form->Name() : kNoForm))
            break;
    }
    return true;
}

bool TIde::ProjectHasUnitOrForm(const std::string& unitName, const std::string& formName) {
    return project_ && unitNames_.Has(unitName, formName);
}

bool TIde::GetNewModuleName(std::string& unitIdent, std::string& fileName) {
    const std::string folder = project_ ? FolderOf(project_->FileName) : defaultFolder_;
    auto taken = [this, &folder](const std::string& ident) {
        if (byIdent_.contains(classlib::LowerCase(ident))) return true;
        return files_.Stat(folder + "/" + ident + ".cpp").Kind != os::TFileKind::Missing ||
               files_.Stat(folder + "/" + ident + ".h").Kind != os::TFileKind::Missing;
    };
    for (int number = nextUnitNumber_;; ++number) {
        std::string ident = "Unit" + std::to_string(number);
        if (taken(ident)) continue;
        nextUnitNumber_ = number;
        fileName = folder + "/" + ident + ".cpp";
        unitIdent = std::move(ident);
        return true;
    }
}

bool TIde::OpenFile(const std::string& name) {
    const std::string path = FullPath(name);
    if (path.empty()) return false;
    if (const auto module = FindModule(path)) {
        module->Open = true;
        return true;
    }
    if (files_.Stat(path).TargetKind != os::TFileKind::Regular) return false;
    loose_.push_back(LoadModule(files_, path));
    Index(loose_.back());
    return true;
}

const TInstalledModule& TIde::Module(int index) const {
    if (index < 0 || index >= static_cast<int>(library_.Modules().size())) {
        throw classlib::Exception("Module index out of range (" + std::to_string(index) + ")");
    }
    return library_.Modules()[static_cast<std::size_t>(index)];
}

int TIde::GetModuleCount() {
    return static_cast<int>(library_.Modules().size());
}

std::string TIde::GetModuleName(int index) {
    return Module(index).Name;
}

int TIde::GetComponentCount(int moduleIndex) {
    return static_cast<int>(Module(moduleIndex).ComponentClasses.size());
}

std::string TIde::GetComponentName(int moduleIndex, int componentIndex) {
    const std::vector<std::string>& classes = Module(moduleIndex).ComponentClasses;
    if (componentIndex < 0 || componentIndex >= static_cast<int>(classes.size())) {
        throw classlib::Exception("Component index out of range (" +
                                  std::to_string(componentIndex) + ")");
    }
    return classes[static_cast<std::size_t>(componentIndex)];
}

}  // namespace ide
