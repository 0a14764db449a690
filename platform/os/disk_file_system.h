// The disk, through the operating system's calls.
#pragma once

#include "platform/os/file_system.h"

namespace os {

class TDiskFileSystem : public TFileSystem {
  public:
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
    void SyncFile(const std::string& path) override;
    // Many files at once with one sync of each file system they lie on (on a journaling file
    // system one sync per file costs a journal commit and a cache flush each), their writeback
    // started first from a few threads.
    void SyncFiles(const std::vector<std::string>& paths) override;
    void Rename(const std::string& from, const std::string& to) override;
    void SyncFolder(const std::string& folder) override;
    bool Remove(const std::string& path) override;
};

// The process's own disk file system.
TFileSystem& DiskFileSystem();

}  // namespace os
