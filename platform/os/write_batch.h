// A save of many files, whole or not at all for each, durable before any of them shows, and put
// in place in the order the caller staged them: so that a file that lists others (a project
// file) can be staged last and never name a file that is not on disk.
//
// Each file is written beside its target under a short temporary name (IsTemporaryName), so a
// name as long as the folder allows can still be saved; all of them are made durable together,
// then renamed over their targets, then their folders are synced. What a rename cannot keep is
// written in place instead: a character device (/dev/null, /dev/full), a file with other hard
// links, a file in a folder that refuses new names. A FIFO, a socket or a folder is refused and
// never opened. A file the user may not write is refused and left whole. A file that already
// holds the bytes is not touched at all.
//
// Many new files in one folder (from the sixteenth a group between barriers stages there, in a
// folder ListNewFilesIn names) are made under their own names instead, at Commit: a file system
// spends more making a name and renaming it than writing a small file, so a save of a thousand
// units would spend most of its time on names no one sees. Before the first of them is made,
// the list of their names is written beside them and made durable; once their bytes are
// durable the list goes. So a save stopped in between leaves a list naming every file it may
// have left half made, and RemoveLeftovers, run by the next writer of the folder, removes them.
// A failure to write one of them is known only at Commit, and stops the save there.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/os/file_system.h"

namespace os {

// What a write does with a target that is a symbolic link.
enum class TLinkRule {
    Follow,   // writes the file the link leads to, and keeps the link
    Replace,  // replaces the link itself with the file; what it led to is left alone
};

class TWriteBatch {
  public:
    // files outlives the batch; every step goes through it.
    explicit TWriteBatch(TFileSystem& files) : files_(files) {}
    // Removes every temporary file that was not renamed over its target.
    ~TWriteBatch();
    TWriteBatch(const TWriteBatch&) = delete;
    TWriteBatch& operator=(const TWriteBatch&) = delete;

    // Checks what a write of path meets and writes bytes beside it; no target changes before
    // Commit. A file staged again replaces what was staged for it before. Gives the file that
    // Commit will write: path, or what a followed link leads to. Raises classlib::EFCreateError
    // "Cannot write file PATH: reason" when path cannot be written; the batch goes on without it.
    std::string Stage(const std::string& path, std::string bytes,
                      TLinkRule links = TLinkRule::Follow);
    // Files staged from now on are put in place only once those staged before are in place
    // and durable, folders included.
    void Barrier();
    // Lets many new files staged for folder from now on be made under their own names, listed:
    // for a folder whose lock the caller holds, so that no one else makes files there, and
    // whose next writer runs RemoveLeftovers there before it reads or writes.
    void ListNewFilesIn(const std::string& folder) { listFolders_.insert(folder); }
    // Makes every staged file durable, then puts them in place in order. Raises
    // classlib::EFCreateError naming the file that failed; Committed tells which are in place:
    // at most those staged before it, and none of its step when it is a new file made under
    // its own name, as those are made together after their list.
    void Commit();

    // Whether Commit put target (as Stage gave it) in place: the last staged for it, when it
    // was staged more than once.
    bool Committed(const std::string& target) const;

  private:
    // Listed: a new file made under its own name at Commit, after the list that names it.
    // Drop: staged again since, so this one is not written at all.
    enum class TStep { Rename, InPlace, Keep, Listed, Drop };
    struct TStaged {
        std::string Target;
        std::string Temporary;  // for Rename: the file beside the target
        std::string Bytes;
        TStep Step;
        std::size_t Group;  // barriers before it
        bool Made = false;  // for Listed: made under its own name
        bool Done = false;
    };

    // What a folder is, looked at once a batch: many files go to one folder.
    struct TFolder {
        TFileKind Kind;
        bool Writable;
        std::size_t NameLimit;
        std::size_t NewFiles = 0;    // staged for it in group NewFilesOf
        std::size_t NewFilesOf = 0;  // the group NewFiles counts
    };
    TFolder& FolderFor(const std::string& folder);
    // Counts the new file name staged for folder; whether it is one to make listed.
    bool Listed(TFolder& folderInfo, const std::string& folder, const std::string& name);
    std::string NewTemporary(const std::string& folder, std::string_view bytes,
                             std::optional<std::uint32_t> mode, std::string_view suffix = {});
    // Makes the listed files of staged_[from, to), each folder's list of them durable first.
    void MakeListed(std::size_t from, std::size_t to);
    // Makes the bytes of paths durable, naming the target of the one that fails.
    void SyncWritten(const std::vector<std::string>& paths);
    void PutInPlace(TStaged& staged);

    TFileSystem& files_;
    std::vector<TStaged> staged_;
    std::unordered_map<std::string, TFolder> folders_;
    std::unordered_map<std::string, std::size_t> byTarget_;  // the last staged for each target
    std::unordered_set<std::string> listFolders_;
    std::vector<std::string> lists_;  // the lists written and not yet removed
    std::size_t group_ = 0;
};

// Removes what a save stopped in folder left there: every file a list names, once the list is
// whole, then the files written beside their targets and the lists. For the writer that has
// just taken the folder's lock: no save can be going on there.
void RemoveLeftovers(TFileSystem& files, const std::string& folder);

}  // namespace os
