// Forwards to another file system and fails the steps of a write a test chooses, as a full disk
// would, or stops them all from one step on, as a killed process would: so that a test can go
// through a save step by step and look at what each failure leaves.
#pragma once

#include <optional>

#include "platform/os/file_system.h"

namespace os {

// The steps of a write a test can fail: CreateFile and WriteInPlace; SyncFile, each file of
// SyncFiles, and SyncFolder; Rename.
enum class TFileStep { Write, Sync, Rename };

class TFailingFileSystem : public TForwardingFileSystem {
  public:
    using TForwardingFileSystem::TForwardingFileSystem;

    // The nth step of kind (of any kind when none) from now on, counted from 1, fails with
    // "No space left on device"; with fromThenOn every later one of that kind too.
    void FailStep(int nth, std::optional<TFileStep> kind, bool fromThenOn = false);
    void FailWrite(int nth, bool fromThenOn = false) {
        FailStep(nth, TFileStep::Write, fromThenOn);
    }
    // From the nth step of any kind from now on, every step fails and nothing is removed: the
    // target is left as the process left it when it was killed there.
    void StopAt(int nth);

    // The paths of the steps that failed, in order.
    const std::vector<std::string>& Failed() const { return failed_; }
    // How many steps have been asked for, failed ones included.
    int Steps() const { return steps_; }

    bool CreateFile(const std::string& path, std::string_view bytes,
                    std::optional<std::uint32_t> mode) override;
    void WriteInPlace(const std::string& path, std::string_view bytes) override;
    void SyncFile(const std::string& path) override;
    // One step for each file, so that a test can fail the sync of any one of them.
    void SyncFiles(const std::vector<std::string>& paths) override;
    void Rename(const std::string& from, const std::string& to) override;
    void SyncFolder(const std::string& folder) override;
    bool Remove(const std::string& path) override;

  private:
    // Counts the step and raises when it is one to fail.
    void Step(TFileStep kind, const std::string& path);

    std::optional<TFileStep> failingKind_;
    int failing_ = 0;  // the count, of failingKind_'s steps, that fails; 0 for none
    bool failFromThenOn_ = false;
    int counted_ = 0;   // failingKind_'s steps so far
    int stopping_ = 0;  // the count, of all steps, from which all fail; 0 for none
    int steps_ = 0;
    std::vector<std::string> failed_;
};

}  // namespace os
