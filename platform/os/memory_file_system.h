// A file system held in memory, for tests: it keeps, as a disk does, what has been made durable
// apart from what has only been written, so that Crash() can show what a save stopped at any
// step would leave behind. Paths are absolute.
#pragma once

#include <map>
#include <memory>

#include "platform/os/file_system.h"

namespace os {

class TMemoryFileSystem : public TFileSystem {
  public:
    TMemoryFileSystem();

    TFileInfo Stat(const std::string& path) override;
    std::string ReadFile(const std::string& path, std::size_t limit) override;
    std::vector<std::string> ListFolder(const std::string& folder) override;
    std::size_t NameLimit(const std::string&) override { return nameLimit_; }
    void MakeFolders(const std::string& folder) override;
    std::unique_ptr<TFileLock> TryLock(const std::string& path, std::string_view program,
                                       TLockHolder& holder) override;
    std::unique_ptr<TFileLock> WaitLock(const std::string& path, std::string_view program) override;
    bool CreateFile(const std::string& path, std::string_view bytes,
                    std::optional<std::uint32_t> mode) override;
    void WriteInPlace(const std::string& path, std::string_view bytes) override;
    void SyncFile(const std::string& path) override;
    void Rename(const std::string& from, const std::string& to) override;
    void SyncFolder(const std::string& folder) override;
    bool Remove(const std::string& path) override;

    // ----- Setting up what a test needs; each makes the folders above path, and what it makes
    // is durable at once.

    // A regular file holding bytes, with mode's permission bits.
    void Put(const std::string& path, std::string_view bytes, std::uint32_t mode = 0644);
    // A symbolic link holding target.
    void PutLink(const std::string& path, const std::string& target);
    // A FIFO, a socket, or a node of another kind that is no file, folder or link.
    void PutSpecial(const std::string& path, TFileKind kind);
    // A character device that takes every write, or, when full, refuses every one.
    void PutDevice(const std::string& path, bool full);
    // A second name for the file existing is.
    void PutHardLink(const std::string& existing, const std::string& path);
    // Whether the user may write path (for a folder: make and rename files in it).
    void SetWritable(const std::string& path, bool writable);
    void SetNameLimit(std::size_t limit) { nameLimit_ = limit; }

    // What a power cut leaves: every file and folder goes back to what was last made durable,
    // and the locks are gone with the process that held them.
    void Crash();
    // What a power cut leaves when the file system had written its folders on its own, but no
    // file's bytes: every name as made, every file's bytes as last made durable (none, for a
    // file made since).
    void CrashKeepingNames();

  private:
    struct TNode;
    struct TPlace;
    class TLock;
    TPlace Walk(const std::string& path, bool followLast, int hops = 0) const;
    void Revert(bool keepNames);
    std::shared_ptr<TNode> MakeFolderNode(const std::string& folder);
    void Insert(const std::string& path, std::shared_ptr<TNode> node);
    std::uint64_t LinksTo(const TNode* node) const;
    std::unique_ptr<TFileLock> Lock(const std::string& path, std::string_view program,
                                    TLockHolder* holder);

    std::shared_ptr<TNode> root_;
    std::size_t nameLimit_ = 255;
    struct THeld {
        TLockHolder Holder;
        int Id;
    };
    std::shared_ptr<std::map<std::string, THeld>> held_;  // by the path of the lock file
    int lockIds_ = 0;
};

}  // namespace os
