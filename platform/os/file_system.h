// Every file the IDE and the engine write goes through one seam: whole files or nothing. A
// write goes to a new file beside its target, which is then renamed over the target, so the
// target is at every moment either the old file or the whole new one. Tests put a file system
// in front of the real one that fails a chosen write, since they run where permissions do not
// stop a write.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace os {

class TFileSystem {
  public:
    virtual ~TFileSystem() = default;
    // Makes bytes the whole contents of path. Missing folders are not created. Raises
    // vcl::EFCreateError naming path and the reason when the file cannot be written whole; the
    // target is then as it was.
    virtual void WriteFile(const std::string& path, std::string_view bytes) = 0;
};

// The disk. A target that is a symbolic link has the file it points to replaced, and a file
// that exists keeps its permission bits.
class TDiskFileSystem : public TFileSystem {
  public:
    void WriteFile(const std::string& path, std::string_view bytes) override;
};

// The process's own disk file system.
TFileSystem& DiskFileSystem();

// Forwards to another file system and, once told to, fails a chosen write as a full disk
// would: that target is left alone.
class TFailingFileSystem : public TFileSystem {
  public:
    explicit TFailingFileSystem(TFileSystem& target) : target_(target) {}
    void WriteFile(const std::string& path, std::string_view bytes) override;

    // The nth write from now on (counted from 1) fails, and with fromThenOn every later one.
    void FailWrite(int nth, bool fromThenOn = false) {
        failingWrite_ = writes_ + nth;
        failFromThenOn_ = fromThenOn;
    }

    const std::vector<std::string>& Failed() const { return failed_; }

  private:
    TFileSystem& target_;
    int failingWrite_ = 0;
    bool failFromThenOn_ = false;
    int writes_ = 0;
    std::vector<std::string> failed_;
};

// Forwards to another file system and notes every file written whole, in order, once each.
class TRecordingFileSystem : public TFileSystem {
  public:
    explicit TRecordingFileSystem(TFileSystem& target) : target_(target) {}
    void WriteFile(const std::string& path, std::string_view bytes) override;

    const std::vector<std::string>& Written() const { return written_; }
    // How many writes reached the target, a file written twice counting twice.
    int WriteCount() const { return writeCount_; }

  private:
    TFileSystem& target_;
    std::vector<std::string> written_;
    std::unordered_set<std::string> seen_;  // written_, to find a name at once
    int writeCount_ = 0;
};

}  // namespace os
