/*
 * Passes calls on to another file system but makes chosen steps fail as if the disk were full.
 * Writes, syncs and renames go through Step before they are forwarded, so a step that fails never
 * reaches the file system behind.
 */
#include "platform/os/failing_file_system.h"

#include <cerrno>

namespace os {

// Counting starts afresh here, over steps of the given kind, or of any kind when none is given. An
// nth of 0 turns this failure off.
void TFailingFileSystem::FailStep(int nth, std::optional<TFileStep> kind, bool fromThenOn) {
    failingKind_ = kind;
    counted_ = 0;
    failing_ = nth;
    failFromThenOn_ = fromThenOn;
}

void TFailingFileSystem::StopAt(int nth) {
    // Counted from now: after 5 steps, StopAt(2) lets step 6 pass and fails step 7 and all after
    // it.
    stopping_ = steps_ + nth;
}

void TFailingFileSystem::Step(TFileStep kind, const std::string& path) {
    ++steps_;
    bool fails = stopping_ > 0 && steps_ >= stopping_;
    if (failing_ > 0 && (!failingKind_ || *failingKind_ == kind)) {
        ++counted_;
        // With nth 2, the second matching step fails and the third passes, unless fromThenOn is
        // set.
        fails = fails || counted_ == failing_ || (failFromThenOn_ && counted_ > failing_);
    }
    if (fails) {
        failed_.push_back(path);
        throw EFileStepError(path, classlib::SystemErrorText(ENOSPC));
    }
}

bool TFailingFileSystem::CreateFile(const std::string& path, std::string_view bytes,
                                    std::optional<std::uint32_t> mode) {
    Step(TFileStep::Write, path);
    return TForwardingFileSystem::CreateFile(path, bytes, mode);
}

void TFailingFileSystem::WriteInPlace(const std::string& path, std::string_view bytes) {
    Step(TFileStep::Write, path);
    TForwardingFileSystem::WriteInPlace(path, bytes);
}

void TFailingFileSystem::SyncFile(const std::string& path) {
    Step(TFileStep::Sync, path);
    TForwardingFileSystem::SyncFile(path);
}

void TFailingFileSystem::SyncFiles(const std::vector<std::string>& paths) {
    // Each path counts as a step, and all are counted before any is synced: a failure at one
    // leaves the whole batch unsynced.
    for (const std::string& path : paths) Step(TFileStep::Sync, path);
    TForwardingFileSystem::SyncFiles(paths);
}

void TFailingFileSystem::Rename(const std::string& from, const std::string& to) {
    Step(TFileStep::Rename, to);
    TForwardingFileSystem::Rename(from, to);
}

void TFailingFileSystem::SyncFolder(const std::string& folder) {
    Step(TFileStep::Sync, folder);
    TForwardingFileSystem::SyncFolder(folder);
}

bool TFailingFileSystem::Remove(const std::string& path) {
    // Not counted as a step, but refused once the stop is reached, so a caller's cleanup leaves
    // its files behind.
    if (stopping_ > 0 && steps_ >= stopping_) return false;
    return TForwardingFileSystem::Remove(path);
}

}  // namespace os
