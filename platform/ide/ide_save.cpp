// Saving what changed, closing the project and opening a saved one.
#include <filesystem>

#include "platform/classlib/exceptions.h"
#include "platform/ide/ide.h"
#include "platform/ide/paths.h"
#include "platform/ide/project_files.h"

namespace ide {

void TIde::SaveBuffer(TEditBuffer& buffer, std::vector<TSaveFailure>& failures) {
    if (!buffer.Modified()) return;
    try {
        files_.WriteFile(buffer.FileName(), buffer.Text());
        buffer.MarkSaved();
    } catch (const classlib::Exception& e) {
        failures.push_back({buffer.FileName(), e.Message()});
    }
}

void TIde::SaveModule(TModule& module, std::vector<TSaveFailure>& failures) {
    SaveBuffer(*module.Source, failures);
    if (module.Header) SaveBuffer(*module.Header, failures);
    if (module.Form && module.Form->Modified) {
        try {
            files_.WriteFile(module.FormFileName, WriteFormText(FormObjectOf(*module.Form)));
            module.Form->Modified = false;
        } catch (const classlib::Exception& e) {
            failures.push_back({module.FormFileName, e.Message()});
        }
    }
}

void TIde::SaveProjectFile(TProject& project, std::vector<TSaveFailure>& failures) {
    if (!project.Modified) return;
    try {
        files_.WriteFile(project.IdeFileName, ProjectFileText(project));
        project.Modified = false;
    } catch (const classlib::Exception& e) {
        failures.push_back({project.IdeFileName, e.Message()});
    }
}

void TIde::SaveProject(std::vector<TSaveFailure>& failures) {
    SaveModule(*project_->Source, failures);
    if (project_->Options) SaveModule(*project_->Options, failures);
    for (const auto& unit : project_->Units) SaveModule(*unit, failures);
    // Last, so that a project file on disk never lists a unit that is not there.
    if (failures.empty()) SaveProjectFile(*project_, failures);
}

std::vector<TSaveFailure> TIde::SaveAll() {
    std::vector<TSaveFailure> failures;
    if (project_) SaveProject(failures);
    for (const auto& module : loose_) SaveModule(*module, failures);
    return failures;
}

bool TIde::CloseProject() {
    if (!project_) return true;
    // What cannot be saved stays open, to be saved later or reported at the end of the run.
    std::vector<TSaveFailure> failures;
    SaveProject(failures);
    if (!failures.empty()) return false;
    project_.reset();
    nextUnitNumber_ = 1;
    Reindex();
    return true;
}

bool TIde::OpenProject(const std::string& name) {
    if (name.empty()) return false;
    const std::filesystem::path path = FullPathIn(defaultFolder_, name);
    std::filesystem::path projectFile = path;
    if (path.extension() != kProjectFileSuffix) projectFile.replace_extension(kProjectFileSuffix);
    std::error_code error;
    if (!std::filesystem::is_regular_file(projectFile, error)) return false;
    auto project = LoadProject(projectFile.string());
    if (!CloseProject()) return false;
    project_ = std::move(project);
    nextUnitNumber_ = 1;
    Reindex();
    return true;
}

}  // namespace ide
