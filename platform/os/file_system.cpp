#include "platform/os/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/vcl/exceptions.h"

namespace os {

namespace {

[[noreturn]] void CannotWrite(const std::string& path, int error) {
    throw vcl::EFCreateError("Cannot write file " + path + ": " + vcl::SystemErrorText(error));
}

// The file a write to path replaces: the target of a symbolic link, else path itself.
std::string ReplacedFile(const std::string& path) {
    char resolved[PATH_MAX];
    struct stat link;
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) &&
        ::realpath(path.c_str(), resolved)) {
        return resolved;
    }
    return path;
}

// Closes and removes the file beside the target unless it was renamed over it.
class TBesideFile {
  public:
    explicit TBesideFile(const std::string& target) : path_(target + ".XXXXXX") {
        fd_ = ::mkstemp(path_.data());
        if (fd_ < 0) CannotWrite(target, errno);
    }
    ~TBesideFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!renamed_) ::unlink(path_.c_str());
    }
    TBesideFile(const TBesideFile&) = delete;
    TBesideFile& operator=(const TBesideFile&) = delete;

    int Handle() const { return fd_; }
    // Closes the file; the error number of a failed close, or 0.
    int Close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }
    int RenameOver(const std::string& target) {
        if (::rename(path_.c_str(), target.c_str()) != 0) return errno;
        renamed_ = true;
        return 0;
    }

  private:
    std::string path_;
    int fd_ = -1;
    bool renamed_ = false;
};

int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// A new file gets what the process's mask allows; a replaced one keeps its bits.
mode_t ModeFor(const std::string& target) {
    struct stat existing;
    if (::stat(target.c_str(), &existing) == 0) return existing.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

void TDiskFileSystem::WriteFile(const std::string& path, std::string_view bytes) {
    const std::string target = ReplacedFile(path);
    TBesideFile beside(target);
    int error = WriteAll(beside.Handle(), bytes);
    if (error == 0 && ::fchmod(beside.Handle(), ModeFor(target)) != 0) error = errno;
    // The data reaches the disk before the name does, so a crash cannot leave an empty file.
    if (error == 0 && ::fdatasync(beside.Handle()) != 0) error = errno;
    if (error == 0) error = beside.Close();
    if (error == 0) error = beside.RenameOver(target);
    if (error != 0) CannotWrite(path, error);
}

TFileSystem& DiskFileSystem() {
    static TDiskFileSystem disk;
    return disk;
}

void TFailingFileSystem::WriteFile(const std::string& path, std::string_view bytes) {
    ++writes_;
    if (writes_ == failingWrite_ ||
        (failFromThenOn_ && failingWrite_ > 0 && writes_ > failingWrite_)) {
        failed_.push_back(path);
        CannotWrite(path, ENOSPC);
    }
    target_.WriteFile(path, bytes);
}

void TRecordingFileSystem::WriteFile(const std::string& path, std::string_view bytes) {
    target_.WriteFile(path, bytes);
    ++writeCount_;
    if (seen_.insert(path).second) written_.push_back(path);
}

}  // namespace os
