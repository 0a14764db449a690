// What a run would do to a file system, doing none of it: laid over its target, it takes every
// write into memory and reads back what it took, so a run that writes a project, closes it and
// opens it again sees under a dry run what it sees for real. Every write is checked against the
// target as the real write would be (the folder there and writable, the file writable, the name
// not too long, the kind of file); the target is only looked at, never opened but to read a
// regular file. A lock is taken in memory alone: a dry run leaves no lock file behind.
#pragma once

#include <map>

#include "platform/os/file_system.h"
#include "platform/os/memory_file_system.h"

namespace os {

class TDryRunFileSystem : public TFileSystem {
  public:
    // target outlives this.
    explicit TDryRunFileSystem(TFileSystem& target) : target_(target) {}

    TFileInfo Stat(const std::string& path) override;
    std::string ReadFile(const std::string& path, std::size_t limit) override;
    std::vector<std::string> ListFolder(const std::string& folder) override;
    std::size_t NameLimit(const std::string& folder) override;
    void MakeFolders(const std::string& folder) override;
    std::unique_ptr<TFileLock> TryLock(const std::string& path, std::string_view program,
                                       TLockHolder& holder) override;
    std::unique_ptr<TFileLock> WaitLock(const std::string& path, std::string_view program) override;
    bool CreateFile(const std::string& path, std::string_view bytes,
                    std::optional<std::uint32_t> mode) override;
    void WriteInPlace(const std::string& path, std::string_view bytes) override;
    void SyncFile(const std::string&) override {}
    void Rename(const std::string& from, const std::string& to) override;
    void SyncFolder(const std::string&) override {}
    bool Remove(const std::string& path) override;

  private:
    struct TEntry {
        bool Present = true;  // false: removed, whatever the target holds
        TFileKind Kind = TFileKind::Regular;
        std::string Data;
        std::uint32_t Mode = 0644;

        static TEntry Gone() {
            TEntry gone;
            gone.Present = false;
            return gone;
        }
    };
    // One spelling for each path: its folder as the target resolves it, else as written.
    std::string Key(const std::string& path);
    const TEntry* Find(const std::string& path);
    // Where the lock of path is kept in memory, once its folder is known to be there.
    std::string LockKey(const std::string& path);

    TFileSystem& target_;
    std::map<std::string, TEntry> overlay_;
    TMemoryFileSystem locks_;
};

}  // namespace os
