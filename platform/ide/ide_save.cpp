// Saving what changed, closing the project and opening a saved one.
#include <algorithm>
#include <filesystem>

#include "platform/classlib/exceptions.h"
#include "platform/ide/ide.h"
#include "platform/ide/paths.h"
#include "platform/ide/project_files.h"
#include "platform/ide/project_source.h"
#include "platform/ide/save_batch.h"

namespace ide {

bool TIde::StillAsRead(const std::string& path, const TDiskStamp& read, TSaveBatch& save) {
    const os::TFileInfo info = files_.Stat(path);
    TDiskStamp now;
    if (info.Kind != os::TFileKind::Missing) {
        now.Present = true;
        now.Size = info.Size;
        // Read only when it could still be the same; a file that cannot be read differs.
        if (info.TargetKind == os::TFileKind::Regular && read.Present && info.Size == read.Size) {
            try {
                now = TDiskStamp::Of(files_.ReadFile(path, info.Size));
            } catch (const classlib::Exception&) {
            }
        }
    }
    if (now == read || replaceUnheld_) return true;
    if (std::find(refused_.begin(), refused_.end(), path) == refused_.end()) {
        refused_.push_back(path);
    }
    save.Fail(path,
              "Cannot write file " + path +
                  (read.Present ? ": it changed on disk since the IDE read it"
                                : ": a file of that name was put on disk since the IDE made it"));
    return false;
}

std::optional<os::TLinkRule> TIde::LinkRuleOf(const std::string& path, TSaveBatch& save) {
    if (files_.Stat(path).Kind != os::TFileKind::Symlink) return os::TLinkRule::Follow;
    const std::string folder = project_ ? FolderOf(project_->IdeFileName) : defaultFolder_;
    if (os::LiesInside(files_, path, folder)) return os::TLinkRule::Follow;
    if (replaceUnheld_) return os::TLinkRule::Replace;
    if (std::find(refused_.begin(), refused_.end(), path) == refused_.end()) {
        refused_.push_back(path);
    }
    save.Fail(path, "Cannot write file " + path +
                        ": it is a link to a file outside the project's folder, which the "
                        "project does not hold");
    return std::nullopt;
}

void TIde::SaveText(TEditBuffer& buffer, std::string text, bool whole, TSaveBatch& save) {
    if (!StillAsRead(buffer.FileName(), buffer.Disk, save)) return;
    const std::optional<os::TLinkRule> links = LinkRuleOf(buffer.FileName(), save);
    if (!links) return;
    const TDiskStamp written = TDiskStamp::Of(text);
    save.Stage(
        buffer.FileName(), std::move(text),
        [&buffer, written, whole] {
            buffer.Disk = written;
            if (whole) buffer.MarkSaved();
        },
        *links);
}

void TIde::SaveBuffer(TEditBuffer& buffer, TSaveBatch& save) {
    if (buffer.Modified()) SaveText(buffer, buffer.Text(), true, save);
}

void TIde::SaveModule(TModule& module, TSaveBatch& save) {
    SaveBuffer(*module.Source, save);
    if (module.Header) SaveBuffer(*module.Header, save);
    if (module.Form && module.Form->Modified) {
        std::string text;
        try {
            text = WriteFormText(FormObjectOf(*module.Form));
        } catch (const classlib::Exception& e) {
            return save.Fail(module.FormFileName, module.FormFileName + ": " + e.Message());
        }
        if (!StillAsRead(module.FormFileName, module.FormDisk, save)) return;
        const std::optional<os::TLinkRule> links = LinkRuleOf(module.FormFileName, save);
        if (!links) return;
        const TDiskStamp written = TDiskStamp::Of(text);
        save.Stage(
            module.FormFileName, std::move(text),
            [&module, written] {
                module.FormDisk = written;
                module.Form->Modified = false;
            },
            *links);
    }
}

void TIde::SaveProjectSource(const std::vector<TUnitLines>& unwritten, TSaveBatch& save) {
    TEditBuffer& source = *project_->Source->Source;
    if (!source.Modified()) return;
    // Without the lines of units not written, which the buffer keeps for a later save.
    if (unwritten.empty()) return SaveBuffer(source, save);
    SaveText(source, RemoveUnitLines(source.Text(), unwritten), false, save);
}

void TIde::SaveProject(TSaveBatch& save) {
    TProject& project = *project_;
    // Units, headers and forms first. A unit new to the project whose files cannot all be
    // written is left out of the project source and the project file on disk, which never
    // name a unit that is not there.
    std::vector<std::shared_ptr<TModule>> listed;
    std::vector<TUnitLines> unwritten;
    for (const auto& unit : project.Units) {
        const std::size_t before = save.FailureCount();
        SaveModule(*unit, save);
        if (unit->InProjectFile || save.FailureCount() == before) {
            listed.push_back(unit);
        } else {
            unwritten.push_back(UnitLinesOf(*unit, false));
        }
    }
    save.Barrier();
    const std::size_t before = save.FailureCount();
    SaveProjectSource(unwritten, save);
    if (project.Options) SaveModule(*project.Options, save);
    // The project file last, once all it lists is in place: it commits the save.
    if (!project.Modified || save.FailureCount() != before) return;
    save.Barrier();
    if (!StillAsRead(project.IdeFileName, project.FileDisk, save)) return;
    std::string text = ProjectFileText(project, listed);
    const TDiskStamp written = TDiskStamp::Of(text);
    save.Stage(project.IdeFileName, std::move(text),
               [&project, listed, written, whole = unwritten.empty()] {
                   for (const auto& unit : listed) unit->InProjectFile = true;
                   project.FileDisk = written;
                   project.Modified = !whole;
               });
}

void TIde::ListNewFilesInHeldFolders(TSaveBatch& save) const {
    for (const auto& [folder, held] : heldFolders_) {
        if (held.Lock) save.ListNewFilesIn(folder);
    }
}

std::vector<TSaveFailure> TIde::SaveAll() {
    std::vector<TSaveFailure> failures;
    TSaveBatch save(files_, failures);
    ListNewFilesInHeldFolders(save);
    if (project_) SaveProject(save);
    for (const auto& module : loose_) SaveModule(*module, save);
    save.Commit();
    return failures;
}

bool TIde::TakeFolder(const std::string& folder, os::TLockHolder& holder) {
    std::string full = FullPathIn(defaultFolder_, folder);
    if (full.size() > 1 && full.ends_with('/')) full.pop_back();
    return Hold(full, true, holder);
}

bool TIde::Hold(const std::string& folder, bool forLife, os::TLockHolder& holder) {
    if (const auto held = heldFolders_.find(folder); held != heldFolders_.end()) {
        held->second.ForLife = held->second.ForLife || forLife;
        return true;
    }
    THeldFolder held{nullptr, forLife};
    try {
        held.Lock = files_.TryLock(folder + "/" + kLockFileName, writer_, holder);
        if (!held.Lock) return false;
    } catch (const classlib::Exception&) {
        // A folder that takes no lock file takes no file of a save either: there is nothing to
        // guard, and the save says why it cannot write.
    }
    heldFolders_.emplace(folder, std::move(held));
    // No other writer can be saving there now: what a save left there is left over.
    os::RemoveLeftovers(files_, folder);
    return true;
}

std::string TIde::HoldForProject(const std::string& folder) {
    os::TLockHolder holder;
    if (Hold(folder, false, holder)) return {};
    return "the project in " + folder + " is being written by " + WriterText(holder);
}

void TIde::LetGoOf(const std::string& folder) {
    if (const auto held = heldFolders_.find(folder);
        held != heldFolders_.end() && !held->second.ForLife) {
        heldFolders_.erase(held);
    }
}

bool TIde::CloseProject() {
    if (!project_) return true;
    // What cannot be saved stays open, to be saved later or reported at the end of the run.
    std::vector<TSaveFailure> failures;
    TSaveBatch save(files_, failures);
    ListNewFilesInHeldFolders(save);
    SaveProject(save);
    save.Commit();
    if (!failures.empty()) return false;
    DiscardProject();
    return true;
}

void TIde::DiscardProject() {
    if (!project_) return;
    LetGoOf(FolderOf(project_->IdeFileName));
    project_.reset();
    nextUnitNumber_ = 1;
    Reindex();
}

bool TIde::HasUnsavedChanges() const {
    const auto unsaved = [](const TModule& module) {
        return (module.Source && module.Source->Modified()) ||
               (module.Header && module.Header->Modified()) ||
               (module.Form && module.Form->Modified);
    };
    if (project_) {
        if (project_->Modified || unsaved(*project_->Source)) return true;
        if (project_->Options && unsaved(*project_->Options)) return true;
        for (const auto& unit : project_->Units) {
            if (unsaved(*unit)) return true;
        }
    }
    for (const auto& module : loose_) {
        if (unsaved(*module)) return true;
    }
    return false;
}

bool TIde::OpenProject(const std::string& name) {
    if (name.empty()) return false;
    const std::filesystem::path path = FullPathIn(defaultFolder_, name);
    std::filesystem::path projectFile = path;
    if (path.extension() != kProjectFileSuffix) projectFile.replace_extension(kProjectFileSuffix);
    if (files_.Stat(projectFile.string()).TargetKind != os::TFileKind::Regular) return false;
    // Closed first, so that a project open now and opened again is read as its close saved it.
    if (!CloseProject()) return false;
    if (const std::string refusal = HoldForProject(FolderOf(projectFile.string()));
        !refusal.empty()) {
        throw classlib::EFOpenError("Cannot open project " + projectFile.string() + ": " + refusal);
    }
    try {
        project_ = LoadProject(files_, projectFile.string());
    } catch (const classlib::Exception&) {
        LetGoOf(FolderOf(projectFile.string()));
        throw;
    }
    nextUnitNumber_ = 1;
    Reindex();
    return true;
}

}  // namespace ide
