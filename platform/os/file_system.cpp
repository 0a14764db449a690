#include "platform/os/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include "platform/classlib/exceptions.h"
#include "platform/classlib/streams.h"

namespace os {

namespace {

[[noreturn]] void CannotWrite(const std::string& path, int error) {
    throw classlib::EFCreateError("Cannot write file " + path + ": " +
                                  classlib::SystemErrorText(error));
}

// The folder a file of path lies in: "." for a name without one.
std::filesystem::path FolderOf(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// One spelling for each folder: absolute, without "." or "..", and without a closing "/".
std::string NormalFolder(const std::filesystem::path& folder) {
    std::filesystem::path normal = std::filesystem::absolute(folder).lexically_normal();
    if (normal.filename().empty() && normal.has_relative_path()) normal = normal.parent_path();
    return normal.string();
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

void TDiskFileSystem::MakeFolders(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        throw classlib::EFCreateError("Cannot make folder " + folder + ": " + error.message());
}

bool TDiskFileSystem::IsFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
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
    TForwardingFileSystem::WriteFile(path, bytes);
}

void TRecordingFileSystem::WriteFile(const std::string& path, std::string_view bytes) {
    TForwardingFileSystem::WriteFile(path, bytes);
    ++writeCount_;
    if (seen_.insert(path).second) written_.push_back(path);
}

void TDryRunFileSystem::WriteFile(const std::string& path, std::string_view) {
    const std::filesystem::path folder = FolderOf(path);
    std::error_code error;
    if (!IsFolder(folder.string())) {
        CannotWrite(path, std::filesystem::exists(folder, error) ? ENOTDIR : ENOENT);
    }
    if (std::filesystem::is_directory(path, error)) CannotWrite(path, EISDIR);
}

void TDryRunFileSystem::MakeFolders(const std::string& folder) {
    std::vector<std::string> missing;
    std::error_code error;
    for (std::filesystem::path made = NormalFolder(folder); !IsFolder(made.string());
         made = made.parent_path()) {
        if (std::filesystem::exists(made, error)) {
            throw classlib::EFCreateError("Cannot make folder " + folder + ": " +
                                          classlib::SystemErrorText(ENOTDIR));
        }
        missing.push_back(made.string());
    }
    madeFolders_.insert(missing.begin(), missing.end());
}

bool TDryRunFileSystem::IsFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error) || madeFolders_.contains(NormalFolder(path));
}

std::string_view WriteOutcomeName(TWriteOutcome outcome) {
    switch (outcome) {
        case TWriteOutcome::Create:
            return "create";
        case TWriteOutcome::Overwrite:
            return "overwrite";
        case TWriteOutcome::Identical:
            return "identical";
    }
    return {};
}

void TComparingFileSystem::WriteFile(const std::string& path, std::string_view bytes) {
    const auto known = index_.find(path);
    TWritten first{path, false, std::nullopt, TWriteOutcome::Create};
    if (known == index_.end()) {
        std::error_code error;
        first.Existed = std::filesystem::exists(path, error);
        // A file that is there but cannot be read counts as one that differs.
        try {
            if (first.Existed) first.Before = classlib::ReadWholeFile(path);
        } catch (const classlib::Exception&) {
        }
    }
    TForwardingFileSystem::WriteFile(path, bytes);
    if (known == index_.end()) {
        index_.emplace(path, written_.size());
        written_.push_back(std::move(first));
    }
    TWritten& written = written_[known == index_.end() ? written_.size() - 1 : known->second];
    if (written.Existed) {
        written.Outcome =
            written.Before == bytes ? TWriteOutcome::Identical : TWriteOutcome::Overwrite;
    }
}

std::vector<TFileChange> TComparingFileSystem::Changes() const {
    std::vector<TFileChange> changes;
    changes.reserve(written_.size());
    for (const TWritten& written : written_) changes.push_back({written.Path, written.Outcome});
    return changes;
}

}  // namespace os
