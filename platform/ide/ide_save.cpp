// Saving what changed, closing the project and opening a saved one.
#include <filesystem>

#include "platform/classlib/exceptions.h"
#include "platform/ide/ide.h"
#include "platform/ide/project_files.h"
#include "platform/ide/project_source.h"

namespace ide {

bool TIde::WriteWhole(const std::string& path, std::string_view bytes,
                      std::vector<TSaveFailure>& failures) {
    try {
        files_.WriteFile(path, bytes);
        return true;
    } catch (const classlib::Exception& e) {
        failures.push_back({path, e.Message()});
        return false;
    }
}

void TIde::SaveBuffer(TEditBuffer& buffer, std::vector<TSaveFailure>& failures) {
    if (buffer.Modified() && WriteWhole(buffer.FileName(), buffer.Text(), failures)) {
        buffer.MarkSaved();
    }
}

void TIde::SaveModule(TModule& module, std::vector<TSaveFailure>& failures) {
    SaveBuffer(*module.Source, failures);
    if (module.Header) SaveBuffer(*module.Header, failures);
    if (module.Form && module.Form->Modified) {
        std::string text;
        try {
            text = WriteFormText(FormObjectOf(*module.Form));
        } catch (const classlib::Exception& e) {
            failures.push_back({module.FormFileName, module.FormFileName + ": " + e.Message()});
            return;
        }
        if (WriteWhole(module.FormFileName, text, failures)) module.Form->Modified = false;
    }
}

void TIde::SaveProjectSource(const std::vector<TUnitLines>& unwritten,
                             std::vector<TSaveFailure>& failures) {
    TEditBuffer& source = *project_->Source->Source;
    if (unwritten.empty()) return SaveBuffer(source, failures);
    // The buffer keeps the lines, to be written with their units by a later save.
    if (source.Modified()) {
        WriteWhole(source.FileName(), RemoveUnitLines(source.Text(), unwritten), failures);
    }
}

void TIde::SaveProject(std::vector<TSaveFailure>& failures) {
    TProject& project = *project_;
    // Units, headers and forms first. A unit new to the project that could not be written whole
    // is left out of the project source and the project file on disk, which never name a unit
    // that is not there.
    std::vector<std::shared_ptr<TModule>> listed;
    std::vector<TUnitLines> unwritten;
    for (const auto& unit : project.Units) {
        const std::size_t before = failures.size();
        SaveModule(*unit, failures);
        if (unit->InProjectFile || failures.size() == before) {
            listed.push_back(unit);
        } else {
            unwritten.push_back(UnitLinesOf(*unit, false));
        }
    }
    const std::size_t before = failures.size();
    SaveProjectSource(unwritten, failures);
    if (project.Options) SaveModule(*project.Options, failures);
    // The project file last: it commits the save.
    if (!project.Modified || failures.size() != before) return;
    if (WriteWhole(project.IdeFileName, ProjectFileText(project, listed), failures)) {
        for (const auto& unit : listed) unit->InProjectFile = true;
        project.Modified = !unwritten.empty();
    }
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
    if (files_.Stat(projectFile.string()).TargetKind != os::TFileKind::Regular) return false;
    // Closed first, so that a project open now and opened again is read as its close saved it.
    if (!CloseProject()) return false;
    project_ = LoadProject(files_, projectFile.string());
    nextUnitNumber_ = 1;
    Reindex();
    return true;
}

}  // namespace ide
