// One save of the IDE: every file it writes staged in one batch, made durable together and put
// in place in the order staged, and each buffer or form counted as saved only once its file is
// in place.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/write_batch.h"

namespace ide {

struct TSaveFailure {
    std::string FileName;
    std::string Message;
};

class TSaveBatch {
  public:
    TSaveBatch(os::TFileSystem& files, std::vector<TSaveFailure>& failures)
        : batch_(files), failures_(failures) {}

    // Stages bytes for path; saved runs once the file is in place. False, with the failure
    // noted, when path cannot be written.
    bool Stage(const std::string& path, std::string bytes, std::function<void()> saved,
               os::TLinkRule links = os::TLinkRule::Follow);
    // A failure of a file not staged, noted with the others.
    void Fail(const std::string& path, const std::string& message) {
        failures_.push_back({path, message});
    }
    // What is staged from now on is put in place after all staged before is in place.
    void Barrier() { batch_.Barrier(); }
    // Lets many new files for folder be made under their own names, listed (write_batch.h).
    void ListNewFilesIn(const std::string& folder) { batch_.ListNewFilesIn(folder); }
    // Puts every staged file in place, or as many as go before the first that fails.
    void Commit();
    std::size_t FailureCount() const { return failures_.size(); }

  private:
    struct TStagedFile {
        std::string Path;
        std::string Target;
        std::function<void()> Saved;
    };
    os::TWriteBatch batch_;
    std::vector<TSaveFailure>& failures_;
    std::vector<TStagedFile> staged_;
};

}  // namespace ide
