/*
 * Keeps a tree of files, folders, links and devices in memory, in two states: the current one and
 * the one last made durable. CreateFile, Rename and Remove change the current state, SyncFile and
 * SyncFolder copy it into the durable one, and Revert plays a crash by going back to what was
 * durable. Walk resolves paths into a TPlace, which the operations check before they change
 * anything. The Put methods build trees that are durable from the start. Locks live apart from the
 * nodes, in a table shared with the lock objects.
 */
#include "platform/os/memory_file_system.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>

#include "platform/classlib/exceptions.h"

namespace os {

// An object without its name: names are keys in a folder's maps, so two entries that share a node
// are hard links. Bytes and names have separate durable copies because syncing a file does not
// save its name, and syncing a folder does not save the bytes of the files in it.
struct TMemoryFileSystem::TNode {
    TFileKind Kind = TFileKind::Regular;
    std::string Data;     // a file's bytes, as written
    std::string Durable;  // as last made durable
    std::uint32_t Mode = 0644;
    // WriteInPlace checks this on the file itself; CreateFile, Rename and Remove check it on the
    // folder that holds the name.
    bool Writable = true;
    bool Full = false;                                      // a device that refuses every write
    std::string LinkText;                                   // a link's target
    std::map<std::string, std::shared_ptr<TNode>> Entries;  // a folder's, as made
    std::map<std::string, std::shared_ptr<TNode>> DurableEntries;  // as last made durable
};

// Where a path leads: the folder that holds its last step, and what that step names there.
struct TMemoryFileSystem::TPlace {
    std::shared_ptr<TNode> Folder;  // none for the root itself
    std::string FolderPath;
    std::string Name;
    std::shared_ptr<TNode> Node;  // none when the folder has no such name
    // Tells a path that breaks off early from a free name, which has 0 here, a Folder and no Node.
    int Error = 0;                // the folder itself could not be reached

    // Holds only when Error is 0: a failed walk leaves Folder empty, which would read as the root.
    std::string Path() const { return Folder ? JoinPath(FolderPath, Name) : "/"; }
};

namespace {

std::string Reason(int error) {
    return classlib::SystemErrorText(error);
}

// There is no current folder, so "a/b" means "/a/b". A ".." is taken out as text before any link
// is looked at: "/a/../b" gives just "b", even when /a is a link or missing.
std::vector<std::string> StepsOf(const std::string& path) {
    std::vector<std::string> steps;
    const std::string absolute = path.starts_with("/") ? path : "/" + path;
    for (const auto& step : std::filesystem::path(absolute).lexically_normal()) {
        const std::string text = step.string();
        // Iterating "/a/b/" yields the root, "a", "b" and an empty part for the last slash; only
        // the two names are kept.
        if (!text.empty() && text != "/") steps.push_back(text);
    }
    return steps;
}

std::string WholeLink(const std::string& folder, const std::string& text) {
    return text.starts_with("/") ? text : JoinPath(folder, text);
}

}  // namespace

// The lock table is shared so that a lock destroyed after the file system still has a table to
// look in. The root is entered in no folder, so its places have no Folder.
TMemoryFileSystem::TMemoryFileSystem()
    : root_(std::make_shared<TNode>()), held_(std::make_shared<std::map<std::string, THeld>>()) {
    root_->Kind = TFileKind::Folder;
    root_->Mode = 0755;
}

// Links before the last step are followed whatever followLast says; it decides only about the last
// one. With /a a link to "b", walking "/a/f" first walks "/b", then looks up "f" there, so that
// Path() gives "/b/f".
TMemoryFileSystem::TPlace TMemoryFileSystem::Walk(const std::string& path, bool followLast,
                                                  int hops) const {
    TPlace place;
    // Two links that name each other would recurse without end; the 41st hop in a chain gives
    // ELOOP instead.
    if (hops > 40) {
        place.Error = ELOOP;
        return place;
    }
    const std::vector<std::string> steps = StepsOf(path);
    if (steps.empty()) {
        place.Node = root_;
        return place;
    }
    std::shared_ptr<TNode> folder = root_;
    std::string folderPath = "/";
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        const auto entry = folder->Entries.find(steps[i]);
        if (entry == folder->Entries.end()) {
            place.Error = ENOENT;
            return place;
        }
        std::shared_ptr<TNode> next = entry->second;
        std::string nextPath = JoinPath(folderPath, steps[i]);
        if (next->Kind == TFileKind::Symlink) {
            const TPlace led = Walk(WholeLink(folderPath, next->LinkText), true, hops + 1);
            if (led.Error || !led.Node) {
                place.Error = led.Error ? led.Error : ENOENT;
                return place;
            }
            next = led.Node;
            // Relative links further on must be read from the folder really reached, not from the
            // name of the link that led there.
            nextPath = led.Path();
        }
        if (next->Kind != TFileKind::Folder) {
            place.Error = ENOTDIR;
            return place;
        }
        folder = next;
        folderPath = nextPath;
    }
    place.Folder = folder;
    place.FolderPath = folderPath;
    place.Name = steps.back();
    const auto entry = folder->Entries.find(place.Name);
    // A missing last name is no error: Folder stays set, so that CreateFile can make the name
    // there.
    if (entry != folder->Entries.end()) place.Node = entry->second;
    if (followLast && place.Node && place.Node->Kind == TFileKind::Symlink) {
        return Walk(WholeLink(folderPath, place.Node->LinkText), true, hops + 1);
    }
    return place;
}

// Counts the current names of node by searching the whole tree, so that no counter has to be kept
// right through renames, removals and crashes.
std::uint64_t TMemoryFileSystem::LinksTo(const TNode* node) const {
    std::uint64_t links = 0;
    std::set<const TNode*> seen;
    const std::function<void(const TNode&)> count = [&](const TNode& folder) {
        // PutHardLink can enter a folder under a second name; searching it once keeps its entries
        // from being counted twice and ends a cycle.
        if (!seen.insert(&folder).second) return;
        for (const auto& [name, child] : folder.Entries) {
            if (child.get() == node) ++links;
            if (child->Kind == TFileKind::Folder) count(*child);
        }
    };
    count(*root_);
    return links;
}

TFileInfo TMemoryFileSystem::Stat(const std::string& path) {
    TFileInfo info;
    const TPlace own = Walk(path, false);
    if (own.Error || !own.Node) return info;
    info.Kind = own.Node->Kind;
    TPlace led = own;
    if (info.Kind == TFileKind::Symlink) {
        info.LinkTarget = own.Node->LinkText;
        led = Walk(path, true);
        // A link that dangles reports its Kind and LinkTarget, while TargetKind stays Missing and
        // ResolvedPath empty; Destination relies on this to follow the link by its text.
        if (led.Error || !led.Node) return info;
    }
    const TNode& node = *led.Node;
    info.TargetKind = node.Kind;
    info.Size = node.Data.size();
    info.Mode = node.Mode;
    // No folder has an entry for the root, so LinksTo would give 0 for it.
    info.Links = led.Folder ? LinksTo(led.Node.get()) : 1;
    info.Writable = node.Writable;
    info.ResolvedPath = led.Path();
    return info;
}

std::string TMemoryFileSystem::ReadFile(const std::string& path, std::size_t limit) {
    const TPlace place = Walk(path, true);
    if (place.Error) RefuseRead(path, Reason(place.Error));
    if (!place.Node) RefuseRead(path, Reason(ENOENT));
    // Reads the current bytes, synced or not, as a running process would see them.
    return ReadHeld(path, place.Node->Kind, place.Node->Data, limit);
}

std::vector<std::string> TMemoryFileSystem::ListFolder(const std::string& folder) {
    const TPlace place = Walk(folder, true);
    // The order matters: Node may be looked into only once it is known to be there.
    const int error = place.Error                             ? place.Error
                      : !place.Node                           ? ENOENT
                      : place.Node->Kind != TFileKind::Folder ? ENOTDIR
                                                              : 0;
    if (error) throw classlib::EFOpenError("Cannot list folder " + folder + ": " + Reason(error));
    std::vector<std::string> names;
    // The map is ordered by name, which gives the sorted list the interface asks for.
    for (const auto& [name, node] : place.Node->Entries) names.push_back(name);
    return names;
}

// Walks once for each longer prefix of folder, so that every step starts from what the earlier
// ones made or found. Folders made before a step fails stay.
std::shared_ptr<TMemoryFileSystem::TNode> TMemoryFileSystem::MakeFolderNode(
    const std::string& folder) {
    std::shared_ptr<TNode> current = root_;
    std::string currentPath = "/";
    for (const std::string& step : StepsOf(folder)) {
        const std::string next = JoinPath(currentPath, step);
        const TPlace place = Walk(next, true);
        if (place.Error) {
            throw classlib::EFCreateError("Cannot make folder " + folder + ": " +
                                          Reason(place.Error));
        }
        if (!place.Node) {
            auto made = std::make_shared<TNode>();
            made->Kind = TFileKind::Folder;
            made->Mode = 0755;
            // Entered in both maps, so that a new folder outlives Crash without a SyncFolder of
            // its parent.
            place.Folder->Entries[step] = made;
            place.Folder->DurableEntries[step] = made;
            current = made;
        } else if (place.Node->Kind != TFileKind::Folder) {
            throw classlib::EFCreateError("Cannot make folder " + folder + ": " + Reason(ENOTDIR));
        } else {
            current = place.Node;
        }
        currentPath = place.Path();
    }
    return current;
}

void TMemoryFileSystem::MakeFolders(const std::string& folder) {
    MakeFolderNode(folder);
}

// Makes missing folders, replaces an entry of the same name, and enters the node in both maps. It
// looks at neither Writable nor the name limit, so a tree can be set up that the write steps would
// refuse to make.
void TMemoryFileSystem::Insert(const std::string& path, std::shared_ptr<TNode> node) {
    const std::shared_ptr<TNode> folder = MakeFolderNode(FolderOf(path));
    const std::string name = NameOf(path);
    folder->Entries[name] = node;
    folder->DurableEntries[name] = node;
}

// Lets go of its lock when destroyed, unless a crash took the lock already.
class TMemoryFileSystem::TLock : public TFileLock {
  public:
    TLock(std::shared_ptr<std::map<std::string, THeld>> held, std::string path, int id)
        : held_(std::move(held)), path_(std::move(path)), id_(id) {}
    ~TLock() override {
        const auto entry = held_->find(path_);
        // After a crash empties the table, the same path can be locked anew. The Id keeps an old
        // lock, say 1, from releasing the later lock 2 when it is destroyed.
        if (entry != held_->end() && entry->second.Id == id_) held_->erase(entry);
    }

  private:
    std::shared_ptr<std::map<std::string, THeld>> held_;
    std::string path_;
    int id_;
};

// Serves both public calls: with a holder, a taken lock is reported and null returned; without
// one, for WaitLock, it raises, since waiting here would never end.
std::unique_ptr<TFileLock> TMemoryFileSystem::Lock(const std::string& path,
                                                   std::string_view program, TLockHolder* holder) {
    const TPlace place = Walk(path, true);
    if (place.Error || (place.Node && place.Node->Kind != TFileKind::Regular)) {
        throw classlib::EFCreateError("Cannot lock file " + path + ": " +
                                      Reason(place.Error ? place.Error : EISDIR));
    }
    // The key is the path with links followed, so locking a file through a link and by its own
    // name meets the same entry.
    const std::string key = place.Path();
    if (const auto taken = held_->find(key); taken != held_->end()) {
        if (!holder) {
            throw classlib::EFCreateError("Cannot lock file " + path + ": it is held by pid " +
                                          std::to_string(taken->second.Holder.Pid) + " (" +
                                          taken->second.Holder.Program +
                                          "), which nothing here can end");
        }
        *holder = taken->second.Holder;
        return nullptr;
    }
    const TLockHolder mine{static_cast<long>(::getpid()), std::string(program)};
    const std::string text = std::to_string(mine.Pid) + " " + mine.Program + "\n";
    if (place.Node) {
        place.Node->Data = place.Node->Durable = text;
    } else {
        Put(key, text);
    }
    const int id = ++lockIds_;
    // Only this entry makes the lock held; the text in the file stays after release.
    held_->emplace(key, THeld{mine, id});
    return std::make_unique<TLock>(held_, key, id);
}

std::unique_ptr<TFileLock> TMemoryFileSystem::TryLock(const std::string& path,
                                                      std::string_view program,
                                                      TLockHolder& holder) {
    return Lock(path, program, &holder);
}

std::unique_ptr<TFileLock> TMemoryFileSystem::WaitLock(const std::string& path,
                                                       std::string_view program) {
    return Lock(path, program, nullptr);
}

bool TMemoryFileSystem::CreateFile(const std::string& path, std::string_view bytes,
                                   std::optional<std::uint32_t> mode) {
    // The last link is not followed, so a link counts as a taken name even when it dangles.
    const TPlace place = Walk(path, false);
    if (place.Error) throw EFileStepError(path, Reason(place.Error));
    if (!place.Folder) throw EFileStepError(path, Reason(EISDIR));
    if (place.Node) return false;
    if (!place.Folder->Writable) throw EFileStepError(path, Reason(EACCES));
    if (place.Name.size() > nameLimit_) throw EFileStepError(path, Reason(ENAMETOOLONG));
    auto node = std::make_shared<TNode>();
    node->Data = std::string(bytes);
    node->Mode = mode.value_or(0644);
    // Only the current state changes: Durable stays empty and the folder's DurableEntries lack the
    // name. Without any sync, Crash loses the file, while CrashKeepingNames leaves it with no
    // bytes.
    place.Folder->Entries[place.Name] = node;
    return true;
}

void TMemoryFileSystem::WriteInPlace(const std::string& path, std::string_view bytes) {
    const TPlace place = Walk(path, true);
    if (place.Error || !place.Node)
        throw EFileStepError(path, Reason(place.Error ? place.Error : ENOENT));
    TNode& node = *place.Node;
    if (!node.Writable) throw EFileStepError(path, Reason(EACCES));
    if (node.Kind == TFileKind::CharacterDevice) {
        if (node.Full) throw EFileStepError(path, Reason(ENOSPC));
        // A device takes the bytes and keeps none, so its Size stays 0.
        return;
    }
    if (node.Kind != TFileKind::Regular) throw EFileStepError(path, Reason(EINVAL));
    // Both copies are set because this step promises durability by itself. The node is shared, so
    // its other hard links show the new bytes too.
    node.Data = node.Durable = std::string(bytes);
}

void TMemoryFileSystem::SyncFile(const std::string& path) {
    const TPlace place = Walk(path, true);
    if (place.Error || !place.Node)
        throw EFileStepError(path, Reason(place.Error ? place.Error : ENOENT));
    // Saves the bytes but not the name: a new file still vanishes in Crash until its folder is
    // synced.
    place.Node->Durable = place.Node->Data;
}

// Neither name is followed when it is a link, so a link at to is itself replaced. Errors name to,
// even when from is what is missing.
void TMemoryFileSystem::Rename(const std::string& from, const std::string& to) {
    const TPlace source = Walk(from, false);
    const TPlace target = Walk(to, false);
    if (source.Error || !source.Node || !source.Folder) throw EFileStepError(to, Reason(ENOENT));
    if (target.Error) throw EFileStepError(to, Reason(target.Error));
    if (!target.Folder) throw EFileStepError(to, Reason(EBUSY));
    if (!source.Folder->Writable || !target.Folder->Writable) {
        throw EFileStepError(to, Reason(EACCES));
    }
    if (target.Node && target.Node->Kind == TFileKind::Folder) {
        throw EFileStepError(to, Reason(EISDIR));
    }
    if (target.Name.size() > nameLimit_) throw EFileStepError(to, Reason(ENAMETOOLONG));
    const std::shared_ptr<TNode> moved = source.Node;
    // Erasing first keeps the file when from and to are the same name; the other order would drop
    // it. DurableEntries stay as they were until SyncFolder, which a move between two folders
    // needs for both.
    source.Folder->Entries.erase(source.Name);
    target.Folder->Entries[target.Name] = moved;
}

void TMemoryFileSystem::SyncFolder(const std::string& folder) {
    const TPlace place = Walk(folder, true);
    if (place.Error || !place.Node || place.Node->Kind != TFileKind::Folder) {
        throw EFileStepError(folder, Reason(place.Error ? place.Error : ENOTDIR));
    }
    // Saves additions, renames and removals at once, but for this folder alone: neither the
    // folders below it nor the bytes of its files are touched.
    place.Node->DurableEntries = place.Node->Entries;
}

bool TMemoryFileSystem::Remove(const std::string& path) {
    const TPlace place = Walk(path, false);
    if (place.Error || !place.Node || !place.Folder || !place.Folder->Writable ||
        place.Node->Kind == TFileKind::Folder) {
        return false;
    }
    // Until the folder is synced, Crash brings the name back.
    place.Folder->Entries.erase(place.Name);
    return true;
}

void TMemoryFileSystem::Put(const std::string& path, std::string_view bytes, std::uint32_t mode) {
    auto node = std::make_shared<TNode>();
    node->Data = node->Durable = std::string(bytes);
    node->Mode = mode;
    Insert(path, std::move(node));
}

void TMemoryFileSystem::PutLink(const std::string& path, const std::string& target) {
    auto node = std::make_shared<TNode>();
    node->Kind = TFileKind::Symlink;
    node->LinkText = target;
    node->Mode = 0777;
    Insert(path, std::move(node));
}

void TMemoryFileSystem::PutSpecial(const std::string& path, TFileKind kind) {
    auto node = std::make_shared<TNode>();
    node->Kind = kind;
    Insert(path, std::move(node));
}

void TMemoryFileSystem::PutDevice(const std::string& path, bool full) {
    auto node = std::make_shared<TNode>();
    node->Kind = TFileKind::CharacterDevice;
    node->Mode = 0666;
    node->Full = full;
    Insert(path, std::move(node));
}

// Enters the same node under a second name, so that bytes, mode and Writable are shared and Stat
// counts one more link. When existing is a symbolic link, the link itself gets the second name.
void TMemoryFileSystem::PutHardLink(const std::string& existing, const std::string& path) {
    const TPlace place = Walk(existing, false);
    if (place.Error || !place.Node) {
        throw classlib::EFCreateError("Cannot link " + path + " to " + existing + ": " +
                                      Reason(ENOENT));
    }
    Insert(path, place.Node);
}

void TMemoryFileSystem::SetWritable(const std::string& path, bool writable) {
    const TPlace place = Walk(path, true);
    // A path that leads nowhere is passed over without an error.
    if (place.Node) place.Node->Writable = writable;
}

void TMemoryFileSystem::Crash() {
    Revert(false);
}

void TMemoryFileSystem::CrashKeepingNames() {
    Revert(true);
}

// File bytes go back to Durable either way; keepNames decides about names. Say "f" durably holds
// "old", and a new file with unsynced "new" was renamed over it: Crash gives "old" back, while
// CrashKeepingNames leaves "f" empty, as when a disk saved the rename before the data.
void TMemoryFileSystem::Revert(bool keepNames) {
    std::set<const TNode*> seen;
    const std::function<void(TNode&)> revert = [&](TNode& node) {
        if (!seen.insert(&node).second) return;
        if (node.Kind == TFileKind::Regular) node.Data = node.Durable;
        if (node.Kind != TFileKind::Folder) return;
        if (keepNames) {
            // The kept names become durable too, so a later Crash cannot bring older ones back.
            node.DurableEntries = node.Entries;
        } else {
            node.Entries = node.DurableEntries;
        }
        // Runs after Entries is settled, so that a file whose removal was just undone has its
        // bytes reverted as well.
        for (const auto& [name, child] : node.Entries) revert(*child);
    };
    revert(*root_);
    // A crash ends the holders; their lock objects later find no entry and do nothing.
    held_->clear();
}

}  // namespace os
