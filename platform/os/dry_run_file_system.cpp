/*
 * Answers file system calls from a map of held entries first and from the target after it. Writes,
 * renames and removals change the map alone, and their checks go through Stat, so a later step
 * sees what an earlier one did. An entry that is not Present hides what the target still holds at
 * that path. All lookups depend on Key giving one spelling to a path, whichever way the caller
 * wrote it.
 */
#include "platform/os/dry_run_file_system.h"

#include <cerrno>
#include <filesystem>
#include <set>

#include "platform/classlib/exceptions.h"

namespace os {

namespace {

std::string Reason(int error) {
    return classlib::SystemErrorText(error);
}

// Works on the text of the path alone, so it also serves paths that do not exist yet: "/a/b/../c/"
// becomes "/a/c". The root keeps its slash.
std::string Lexical(const std::string& path) {
    std::string normal = std::filesystem::absolute(path).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal;
}

}  // namespace

// Resolves links in the folder but not in the last name, so a link is keyed as itself and not as
// what it leads to. A folder the target lacks is keyed by recursion until one resolves, or the
// root is reached: with /a/link leading to /b and no "new" in it, /a/link/new/f becomes /b/new/f.
std::string TDryRunFileSystem::Key(const std::string& path) {
    const std::string lexical = Lexical(path);
    if (lexical == "/") return lexical;
    const std::string folder = FolderOf(lexical);
    const std::string resolved = target_.Stat(folder).ResolvedPath;
    return JoinPath(resolved.empty() ? Key(folder) : resolved, NameOf(lexical));
}

const TDryRunFileSystem::TEntry* TDryRunFileSystem::Find(const std::string& path) {
    const auto entry = overlay_.find(Key(path));
    return entry == overlay_.end() ? nullptr : &entry->second;
}

TFileInfo TDryRunFileSystem::Stat(const std::string& path) {
    if (const TEntry* entry = Find(path)) {
        TFileInfo info;
        // A removed path reports the default info, the same as one that was never there.
        if (!entry->Present) return info;
        info.Kind = info.TargetKind = entry->Kind;
        info.Size = entry->Data.size();
        info.Mode = entry->Mode;
        info.Links = 1;
        info.Writable = true;
        info.ResolvedPath = Key(path);
        return info;
    }
    // The map holds no links of its own, so a link can come from the target alone.
    TFileInfo info = target_.Stat(path);
    if (info.Kind == TFileKind::Symlink && !info.ResolvedPath.empty()) {
        // What the link leads to may be something this dry run wrote.
        if (const auto led = overlay_.find(info.ResolvedPath); led != overlay_.end()) {
            const TEntry& entry = led->second;
            info.TargetKind = entry.Present ? entry.Kind : TFileKind::Missing;
            info.Size = entry.Data.size();
            if (!entry.Present) info.ResolvedPath.clear();
        }
    }
    return info;
}

std::string TDryRunFileSystem::ReadFile(const std::string& path, std::size_t limit) {
    const TFileInfo info = Stat(path);
    // Looks under the resolved path, so reading through a link finds what was written to the file
    // behind it. A removed path has no resolved path; its own key then finds the entry that marks
    // it gone.
    const auto entry = overlay_.find(info.ResolvedPath.empty() ? Key(path) : info.ResolvedPath);
    if (entry == overlay_.end()) return target_.ReadFile(path, limit);
    if (!entry->second.Present) RefuseRead(path, Reason(ENOENT));
    return ReadHeld(path, entry->second.Kind, entry->second.Data, limit);
}

std::vector<std::string> TDryRunFileSystem::ListFolder(const std::string& folder) {
    const TFileInfo info = Stat(folder);
    if (info.TargetKind != TFileKind::Folder) {
        throw classlib::EFOpenError(
            "Cannot list folder " + folder + ": " +
            Reason(info.TargetKind == TFileKind::Missing ? ENOENT : ENOTDIR));
    }
    // The set drops a name held by both the target and the map, and keeps the result sorted.
    std::set<std::string> names;
    // A folder made during the dry run is not in the target, and its names come from the map
    // alone.
    if (target_.IsFolder(folder)) {
        for (std::string& name : target_.ListFolder(folder)) names.insert(std::move(name));
    }
    const std::string key = info.ResolvedPath.empty() ? Key(folder) : info.ResolvedPath;
    for (const auto& [path, entry] : overlay_) {
        if (FolderOf(path) != key) continue;
        if (entry.Present) {
            names.insert(NameOf(path));
        } else {
            // The target listed this name, but the run has removed or renamed the file.
            names.erase(NameOf(path));
        }
    }
    return {names.begin(), names.end()};
}

std::size_t TDryRunFileSystem::NameLimit(const std::string& folder) {
    // The folder may exist in the map alone, so the limit is that of its nearest ancestor in the
    // target.
    std::string existing = Lexical(folder);
    while (existing != "/" && !target_.IsFolder(existing)) existing = FolderOf(existing);
    return target_.NameLimit(existing);
}

void TDryRunFileSystem::MakeFolders(const std::string& folder) {
    const auto refuse = [&folder](int error) {
        throw classlib::EFCreateError("Cannot make folder " + folder + ": " + Reason(error));
    };
    std::vector<std::string> missing;
    std::string made = Lexical(folder);
    // Climbs to the nearest folder that exists, noting the missing ones deepest first: for /p/a/b
    // where only /p exists, missing is /p/a/b, /p/a and made ends as /p.
    for (; !IsFolder(made); made = FolderOf(made)) {
        if (Stat(made).TargetKind != TFileKind::Missing) refuse(ENOTDIR);
        missing.push_back(made);
    }
    // Permission matters only when there is something to make, and only in the folder that will
    // hold the topmost new one.
    if (!missing.empty() && !Stat(made).Writable) refuse(EACCES);
    // From the top down, so that each is keyed under the one made before it.
    for (auto up = missing.rbegin(); up != missing.rend(); ++up) {
        overlay_[Key(*up)] = TEntry{true, TFileKind::Folder, {}, 0755};
    }
}

std::string TDryRunFileSystem::LockKey(const std::string& path) {
    const TFileInfo folder = Stat(FolderOf(Lexical(path)));
    if (folder.TargetKind != TFileKind::Folder) {
        throw classlib::EFCreateError(
            "Cannot lock file " + path + ": " +
            Reason(folder.TargetKind == TFileKind::Missing ? ENOENT : ENOTDIR));
    }
    const std::string key = Key(path);
    // locks_ is a file system separate from the map, so a folder found through Stat has to be made
    // there too before the lock is taken. Using the key lets two spellings of one path contend for
    // the same lock.
    locks_.MakeFolders(FolderOf(key));
    return key;
}

std::unique_ptr<TFileLock> TDryRunFileSystem::TryLock(const std::string& path,
                                                      std::string_view program,
                                                      TLockHolder& holder) {
    return locks_.TryLock(LockKey(path), program, holder);
}

std::unique_ptr<TFileLock> TDryRunFileSystem::WaitLock(const std::string& path,
                                                       std::string_view program) {
    return locks_.WaitLock(LockKey(path), program);
}

bool TDryRunFileSystem::CreateFile(const std::string& path, std::string_view bytes,
                                   std::optional<std::uint32_t> mode) {
    // Asks for Kind, not TargetKind: a link that leads nowhere still takes the name, as it does on
    // disk with O_EXCL.
    if (Stat(path).Kind != TFileKind::Missing) return false;
    const std::string folder = FolderOf(Lexical(path));
    const TFileInfo folderInfo = Stat(folder);
    if (folderInfo.TargetKind == TFileKind::Missing) throw EFileStepError(path, Reason(ENOENT));
    if (folderInfo.TargetKind != TFileKind::Folder) throw EFileStepError(path, Reason(ENOTDIR));
    if (!folderInfo.Writable) throw EFileStepError(path, Reason(EACCES));
    if (NameOf(path).size() > NameLimit(folder)) throw EFileStepError(path, Reason(ENAMETOOLONG));
    overlay_[Key(path)] = TEntry{true, TFileKind::Regular, std::string(bytes), mode.value_or(0644)};
    return true;
}

void TDryRunFileSystem::WriteInPlace(const std::string& path, std::string_view bytes) {
    const TFileInfo info = Stat(path);
    if (info.TargetKind == TFileKind::Missing) throw EFileStepError(path, Reason(ENOENT));
    if (!info.Writable) throw EFileStepError(path, Reason(EACCES));
    // What a device does with the bytes cannot be known without writing them.
    if (info.TargetKind == TFileKind::CharacterDevice) return;
    if (info.TargetKind != TFileKind::Regular) throw EFileStepError(path, Reason(EINVAL));
    // Stored under the resolved path, so writing through a link changes the file it leads to and
    // leaves the link alone. The mode is carried over, since the entry replaces the target's info
    // entirely.
    overlay_[info.ResolvedPath] = TEntry{true, TFileKind::Regular, std::string(bytes), info.Mode};
}

void TDryRunFileSystem::Rename(const std::string& from, const std::string& to) {
    // The source has to be an entry this run holds, such as one left by CreateFile.
    const auto source = overlay_.find(Key(from));
    if (source == overlay_.end() || !source->second.Present) {
        throw EFileStepError(to, Reason(ENOENT));
    }
    const TFileInfo target = Stat(to);
    if (target.Kind == TFileKind::Folder) throw EFileStepError(to, Reason(EISDIR));
    const TFileInfo folderInfo = Stat(FolderOf(Lexical(to)));
    if (!folderInfo.Writable) throw EFileStepError(to, Reason(EACCES));
    TEntry moved = std::move(source->second);
    overlay_.erase(source);
    // Without this mark the target's own file would show through again under the old name.
    if (target_.Stat(from).Kind != TFileKind::Missing) overlay_[Key(from)] = TEntry::Gone();
    // Put in last, so that renaming a path to itself ends with the entry present, not marked gone.
    // An entry already held for the new name is replaced.
    overlay_[Key(to)] = std::move(moved);
}

bool TDryRunFileSystem::Remove(const std::string& path) {
    const TFileInfo info = Stat(path);
    if (info.Kind == TFileKind::Missing || info.Kind == TFileKind::Folder) return false;
    // A file the target holds needs a mark to hide it; one that exists in the map alone just loses
    // its entry. A link is removed itself, not what it leads to.
    if (target_.Stat(path).Kind != TFileKind::Missing) {
        overlay_[Key(path)] = TEntry::Gone();
    } else {
        overlay_.erase(Key(path));
    }
    return true;
}

}  // namespace os
