// Every file and folder the IDE, the engine and the host make goes through one seam: whole
// files or nothing. A write goes to a new file beside its target, which is then renamed over
// the target, so the target is at every moment either the old file or the whole new one. Tests
// put a file system in front of the real one that fails a chosen write, since they run where
// permissions do not stop a write; a dry run puts one there that writes nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace os {

class TFileSystem {
  public:
    virtual ~TFileSystem() = default;
    // Makes bytes the whole contents of path. Missing folders are not created. Raises
    // classlib::EFCreateError naming path and the reason when the file cannot be written whole; the
    // target is then as it was.
    virtual void WriteFile(const std::string& path, std::string_view bytes) = 0;
    // Makes folder, and the folders above it that are missing. Raises classlib::EFCreateError
    // naming folder and the reason when it cannot.
    virtual void MakeFolders(const std::string& folder) = 0;
    // Whether path is a folder that files can be written into.
    virtual bool IsFolder(const std::string& path) = 0;
};

// The disk. A target that is a symbolic link has the file it points to replaced, and a file
// that exists keeps its permission bits.
class TDiskFileSystem : public TFileSystem {
  public:
    void WriteFile(const std::string& path, std::string_view bytes) override;
    void MakeFolders(const std::string& folder) override;
    bool IsFolder(const std::string& path) override;
};

// The process's own disk file system.
TFileSystem& DiskFileSystem();

// Forwards everything to another file system, which outlives it: the base of those that do
// one thing more.
class TForwardingFileSystem : public TFileSystem {
  public:
    explicit TForwardingFileSystem(TFileSystem& target) : target_(target) {}
    void WriteFile(const std::string& path, std::string_view bytes) override {
        target_.WriteFile(path, bytes);
    }
    void MakeFolders(const std::string& folder) override { target_.MakeFolders(folder); }
    bool IsFolder(const std::string& path) override { return target_.IsFolder(path); }

  private:
    TFileSystem& target_;
};

// Forwards to another file system and, once told to, fails a chosen write as a full disk
// would: that target is left alone.
class TFailingFileSystem : public TForwardingFileSystem {
  public:
    using TForwardingFileSystem::TForwardingFileSystem;
    void WriteFile(const std::string& path, std::string_view bytes) override;

    // The nth write from now on (counted from 1) fails, and with fromThenOn every later one.
    void FailWrite(int nth, bool fromThenOn = false) {
        failingWrite_ = writes_ + nth;
        failFromThenOn_ = fromThenOn;
    }

    const std::vector<std::string>& Failed() const { return failed_; }

  private:
    int failingWrite_ = 0;
    bool failFromThenOn_ = false;
    int writes_ = 0;
    std::vector<std::string> failed_;
};

// Forwards to another file system and notes every file written whole, in order, once each.
class TRecordingFileSystem : public TForwardingFileSystem {
  public:
    using TForwardingFileSystem::TForwardingFileSystem;
    void WriteFile(const std::string& path, std::string_view bytes) override;

    const std::vector<std::string>& Written() const { return written_; }
    // How many writes reached the target, a file written twice counting twice.
    int WriteCount() const { return writeCount_; }

  private:
    std::vector<std::string> written_;
    std::unordered_set<std::string> seen_;  // written_, to find a name at once
    int writeCount_ = 0;
};

// What a run would do to the disk, doing none of it: a write is checked as the disk checks it
// before writing anything (its folder is there, and it is no folder itself) and the bytes are
// dropped; a folder made is noted, and counts as a folder from then on. What a dry run
// "wrote" cannot be read back.
class TDryRunFileSystem : public TFileSystem {
  public:
    void WriteFile(const std::string& path, std::string_view bytes) override;
    void MakeFolders(const std::string& folder) override;
    bool IsFolder(const std::string& path) override;

  private:
    std::unordered_set<std::string> madeFolders_;  // absolute and normal, with their parents
};

// What the writes of a run made of a file, against the file on disk before the first of them.
enum class TWriteOutcome { Create, Overwrite, Identical };
// "create", "overwrite" or "identical".
std::string_view WriteOutcomeName(TWriteOutcome outcome);

struct TFileChange {
    std::string Path;
    TWriteOutcome Outcome;
};

// Forwards to another file system and notes, for each file written whole, what its last write
// made of the file that was on disk before its first: so that a run over the disk and a dry
// run over the same disk tell the same. What was on disk is read, and kept, at the first write.
class TComparingFileSystem : public TForwardingFileSystem {
  public:
    using TForwardingFileSystem::TForwardingFileSystem;
    void WriteFile(const std::string& path, std::string_view bytes) override;

    // Every file written whole, in the order first written, once each.
    std::vector<TFileChange> Changes() const;

  private:
    struct TWritten {
        std::string Path;
        bool Existed;                       // a file was on disk before the first write
        std::optional<std::string> Before;  // what it held, when it could be read
        TWriteOutcome Outcome;
    };
    std::vector<TWritten> written_;
    std::unordered_map<std::string, std::size_t> index_;  // into written_, by path
};

}  // namespace os
