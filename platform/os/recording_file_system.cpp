/*
 * Passes each call to the base class first and notes it only once that call has returned, so an
 * operation that throws leaves no trace in the records. Steps are kept as text in call order,
 * while AfterWrite keeps a separate account of finished files.
 */
#include "platform/os/recording_file_system.h"

namespace os {

bool TRecordingFileSystem::CreateFile(const std::string& path, std::string_view bytes,
                                      std::optional<std::uint32_t> mode) {
    const bool made = TForwardingFileSystem::CreateFile(path, bytes, mode);
    // False means nothing was created, as when the name is taken, so a failed try adds no step.
    if (made) steps_.push_back("create " + path);
    return made;
}

void TRecordingFileSystem::WriteInPlace(const std::string& path, std::string_view bytes) {
    TForwardingFileSystem::WriteInPlace(path, bytes);
    steps_.push_back("in place " + path);
}

void TRecordingFileSystem::SyncFile(const std::string& path) {
    TForwardingFileSystem::SyncFile(path);
    steps_.push_back("sync " + path);
}

void TRecordingFileSystem::SyncFiles(const std::vector<std::string>& paths) {
    TForwardingFileSystem::SyncFiles(paths);
    // One step for each path, in the order given, but only after the whole group has been synced.
    for (const std::string& path : paths) steps_.push_back("sync " + path);
}

void TRecordingFileSystem::Rename(const std::string& from, const std::string& to) {
    TForwardingFileSystem::Rename(from, to);
    steps_.push_back("rename " + from + " " + to);
}

void TRecordingFileSystem::SyncFolder(const std::string& folder) {
    TForwardingFileSystem::SyncFolder(folder);
    steps_.push_back("sync folder " + folder);
}

bool TRecordingFileSystem::Remove(const std::string& path) {
    const bool removed = TForwardingFileSystem::Remove(path);
    if (removed) steps_.push_back("remove " + path);
    return removed;
}

void TRecordingFileSystem::AfterWrite(const std::string& target, std::string_view bytes) {
    TForwardingFileSystem::AfterWrite(target, bytes);
    ++writeCount_;
    // insert reports true only for a new name: after writes of a, b and a, written_ holds a and b
    // while writeCount_ is 3.
    if (seen_.insert(target).second) written_.push_back(target);
}

}  // namespace os
