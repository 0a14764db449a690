// Forwards to another file system and notes what reached it: every step of every write, in
// order, and every file a batch put in place.
#pragma once

#include <unordered_set>

#include "platform/os/file_system.h"

namespace os {

class TRecordingFileSystem : public TForwardingFileSystem {
  public:
    using TForwardingFileSystem::TForwardingFileSystem;

    // Every file put in place whole, in order, once each.
    const std::vector<std::string>& Written() const { return written_; }
    // How many files were put in place, a file written twice counting twice.
    int WriteCount() const { return writeCount_; }
    // Each step, as "create PATH", "in place PATH", "sync PATH", "rename FROM TO",
    // "sync folder PATH" or "remove PATH".
    const std::vector<std::string>& Steps() const { return steps_; }

    bool CreateFile(const std::string& path, std::string_view bytes,
                    std::optional<std::uint32_t> mode) override;
    void WriteInPlace(const std::string& path, std::string_view bytes) override;
    void SyncFile(const std::string& path) override;
    void SyncFiles(const std::vector<std::string>& paths) override;
    void Rename(const std::string& from, const std::string& to) override;
    void SyncFolder(const std::string& folder) override;
    bool Remove(const std::string& path) override;
    void AfterWrite(const std::string& target, std::string_view bytes) override;

  private:
    std::vector<std::string> written_;
    std::unordered_set<std::string> seen_;  // written_, to find a name at once
    int writeCount_ = 0;
    std::vector<std::string> steps_;
};

}  // namespace os
