#include "platform/os/disk_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/classlib/exceptions.h"

namespace os {

namespace {

std::string Reason(int error) {
    return classlib::SystemErrorText(error);
}

[[noreturn]] void StepFailed(const std::string& path, int error) {
    throw EFileStepError(path, Reason(error));
}

TFileKind KindOf(mode_t mode) {
    if (S_ISREG(mode)) return TFileKind::Regular;
    if (S_ISDIR(mode)) return TFileKind::Folder;
    if (S_ISLNK(mode)) return TFileKind::Symlink;
    if (S_ISCHR(mode)) return TFileKind::CharacterDevice;
    if (S_ISFIFO(mode)) return TFileKind::Fifo;
    if (S_ISSOCK(mode)) return TFileKind::Socket;
    return TFileKind::Other;
}

// Closes a descriptor however the scope ends.
class THandle {
  public:
    explicit THandle(int fd) : fd_(fd) {}
    ~THandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    int Get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }
    // The error number of a failed close, or 0.
    int Close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

  private:
    int fd_;
};

int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return ENOSPC;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

class TDiskLock : public TFileLock {
  public:
    explicit TDiskLock(int fd) : handle_(fd) {}

  private:
    THandle handle_;  // the lock is the open file's, and goes with it
};

TLockHolder HolderIn(int fd) {
    char text[512];
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    TLockHolder holder;
    if (n <= 0) return holder;
    const std::string line(text, static_cast<std::size_t>(n));
    char* end = nullptr;
    holder.Pid = std::strtol(line.c_str(), &end, 10);
    std::string program(end ? end : "");
    while (!program.empty() && (program.front() == ' ')) program.erase(0, 1);
    while (!program.empty() && (program.back() == '\n' || program.back() == ' ')) {
        program.pop_back();
    }
    holder.Program = program;
    return holder;
}

// Takes the lock of path, waiting when wait; none, with holder filled, when another holds it
// and wait is false.
std::unique_ptr<TFileLock> Lock(const std::string& path, std::string_view program, bool wait,
                                TLockHolder* holder) {
    THandle file(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
    if (file.Get() < 0) {
        throw classlib::EFCreateError("Cannot lock file " + path + ": " + Reason(errno));
    }
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    // An open file's own lock, so that two holders in one process exclude each other too.
    while (::fcntl(file.Get(), wait ? F_OFD_SETLKW : F_OFD_SETLK, &range) != 0) {
        if (errno == EINTR) continue;
        if (!wait && (errno == EAGAIN || errno == EACCES)) {
            *holder = HolderIn(file.Get());
            return nullptr;
        }
        throw classlib::EFCreateError("Cannot lock file " + path + ": " + Reason(errno));
    }
    const std::string text = std::to_string(::getpid()) + " " + std::string(program) + "\n";
    if (::ftruncate(file.Get(), 0) != 0 ||
        ::pwrite(file.Get(), text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
        throw classlib::EFCreateError("Cannot lock file " + path + ": " + Reason(errno));
    }
    return std::make_unique<TDiskLock>(file.Release());
}

}  // namespace

TFileInfo TDiskFileSystem::Stat(const std::string& path) {
    TFileInfo info;
    struct stat own;
    if (::lstat(path.c_str(), &own) != 0) return info;
    info.Kind = KindOf(own.st_mode);
    struct stat led = own;
    if (info.Kind == TFileKind::Symlink) {
        std::string text(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
        if (n > 0) text.resize(static_cast<std::size_t>(n));
        info.LinkTarget = n > 0 ? text : std::string();
        if (::stat(path.c_str(), &led) != 0) {
            info.TargetKind = TFileKind::Missing;
            return info;
        }
    }
    info.TargetKind = KindOf(led.st_mode);
    info.Size = static_cast<std::uint64_t>(led.st_size);
    info.Mode = led.st_mode & 07777;
    info.Links = led.st_nlink;
    const int wanted = info.TargetKind == TFileKind::Folder ? W_OK | X_OK : W_OK;
    info.Writable = ::faccessat(AT_FDCWD, path.c_str(), wanted, AT_EACCESS) == 0;
    if (char* resolved = ::realpath(path.c_str(), nullptr)) {
        info.ResolvedPath = resolved;
        std::free(resolved);
    }
    return info;
}

std::string TDiskFileSystem::ReadFile(const std::string& path, std::size_t limit) {
    const auto refuse = [&path](const std::string& reason) { RefuseRead(path, reason); };
    // Not blocking, so that a FIFO is refused instead of waited on.
    THandle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0) refuse(Reason(errno));
    struct stat info;
    if (::fstat(file.Get(), &info) != 0) refuse(Reason(errno));
    if (!S_ISREG(info.st_mode)) refuse(KindRefusal(KindOf(info.st_mode)));
    const auto tooBig = [&]() { refuse(LargerThan(limit)); };
    if (static_cast<std::uint64_t>(info.st_size) > limit) tooBig();
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t have = 0;
    // The file may grow while it is read: one byte past the limit is enough to tell.
    for (;;) {
        if (have == bytes.size()) {
            if (bytes.size() > limit) tooBig();
            bytes.resize(std::min(limit + 1, std::max<std::size_t>(bytes.size() * 2, 4096)));
        }
        const ssize_t n = ::read(file.Get(), bytes.data() + have, bytes.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            refuse(Reason(errno));
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    if (have > limit) tooBig();
    bytes.resize(have);
    return bytes;
}

std::vector<std::string> TDiskFileSystem::ListFolder(const std::string& folder) {
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) {
        throw classlib::EFOpenError("Cannot list folder " + folder + ": " + Reason(errno));
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(listing);
    std::sort(names.begin(), names.end());
    return names;
}

std::size_t TDiskFileSystem::NameLimit(const std::string& folder) {
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

void TDiskFileSystem::MakeFolders(const std::string& folder) {
    std::vector<std::string> missing;
    for (std::string made = folder; Stat(made).Kind == TFileKind::Missing && FolderOf(made) != made;
         made = FolderOf(made)) {
        missing.push_back(made);
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw classlib::EFCreateError("Cannot make folder " + folder + ": " + error.message());
    }
    // A new folder's name is durable only once the folder that holds it is synced: without it,
    // a save into the folder could vanish with it.
    for (const std::string& made : missing) {
        THandle parent(::open(FolderOf(made).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (parent.Get() < 0 || ::fsync(parent.Get()) != 0) {
            throw classlib::EFCreateError("Cannot make folder " + folder + ": " + Reason(errno));
        }
    }
}

std::unique_ptr<TFileLock> TDiskFileSystem::TryLock(const std::string& path,
                                                    std::string_view program, TLockHolder& holder) {
    return Lock(path, program, false, &holder);
}

std::unique_ptr<TFileLock> TDiskFileSystem::WaitLock(const std::string& path,
                                                     std::string_view program) {
    return Lock(path, program, true, nullptr);
}

bool TDiskFileSystem::CreateFile(const std::string& path, std::string_view bytes,
                                 std::optional<std::uint32_t> mode) {
    THandle file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (file.Get() < 0) {
        if (errno == EEXIST) return false;
        StepFailed(path, errno);
    }
    int error = WriteAll(file.Get(), bytes);
    if (error == 0 && mode && ::fchmod(file.Get(), static_cast<mode_t>(*mode)) != 0) error = errno;
    if (error == 0) error = file.Close();
    if (error != 0) {
        ::unlink(path.c_str());
        StepFailed(path, error);
    }
    return true;
}

void TDiskFileSystem::WriteInPlace(const std::string& path, std::string_view bytes) {
    THandle file(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0) StepFailed(path, errno);
    struct stat info;
    if (::fstat(file.Get(), &info) != 0) StepFailed(path, errno);
    int error = WriteAll(file.Get(), bytes);
    // A file shrinks only once its new bytes are there; a device has no length to set.
    if (error == 0 && S_ISREG(info.st_mode)) {
        if (::ftruncate(file.Get(), static_cast<off_t>(bytes.size())) != 0) error = errno;
        if (error == 0 && ::fdatasync(file.Get()) != 0) error = errno;
    }
    if (error == 0) error = file.Close();
    if (error != 0) StepFailed(path, error);
}

void TDiskFileSystem::SyncFile(const std::string& path) {
    THandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0 || ::fdatasync(file.Get()) != 0) StepFailed(path, errno);
}

namespace {

// Starts the writeback of every one of paths, on a few threads: a file system spends its own
// time on each small file it writes back (its blocks found, its extent made), which one sync
// of the whole file system does file by file. Only a start: the sync after it is what makes
// them durable, and tells of what failed.
void StartWriteback(const std::vector<std::string>& paths) {
    // One thread is slower than leaving it to the sync; more than four gain nothing more.
    const std::size_t threads = std::min<std::size_t>(4, std::thread::hardware_concurrency());
    if (threads < 2) return;
    const auto start = [&paths, threads](std::size_t part) {
        for (std::size_t i = part * paths.size() / threads; i < (part + 1) * paths.size() / threads;
             ++i) {
            THandle file(::open(paths[i].c_str(), O_RDONLY | O_CLOEXEC));
            if (file.Get() >= 0) ::sync_file_range(file.Get(), 0, 0, SYNC_FILE_RANGE_WRITE);
        }
    };
    std::vector<std::thread> started;
    for (std::size_t part = 1; part < threads; ++part) started.emplace_back(start, part);
    start(0);
    for (std::thread& thread : started) thread.join();
}

}  // namespace

void TDiskFileSystem::SyncFiles(const std::vector<std::string>& paths) {
    // Below this, syncing each file costs less than waiting for whatever else the file system
    // holds unwritten.
    constexpr std::size_t kWholeFileSystemFrom = 16;
    if (paths.size() < kWholeFileSystemFrom) {
        TFileSystem::SyncFiles(paths);
        return;
    }
    StartWriteback(paths);
    // The files of a batch lie in a few folders: their file systems are those of the folders.
    std::unordered_set<std::string> folders;
    std::unordered_map<dev_t, const std::string*> oneOnEach;
    for (const std::string& path : paths) {
        if (!folders.insert(FolderOf(path)).second) continue;
        struct stat info;
        if (::stat(path.c_str(), &info) != 0) StepFailed(path, errno);
        oneOnEach.emplace(info.st_dev, &path);
    }
    for (const auto& [device, path] : oneOnEach) {
        THandle file(::open(path->c_str(), O_RDONLY | O_CLOEXEC));
        if (file.Get() < 0 || ::syncfs(file.Get()) != 0) StepFailed(*path, errno);
    }
}

void TDiskFileSystem::Rename(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) StepFailed(to, errno);
}

void TDiskFileSystem::SyncFolder(const std::string& folder) {
    THandle handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (handle.Get() < 0 || ::fsync(handle.Get()) != 0) StepFailed(folder, errno);
}

bool TDiskFileSystem::Remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

TFileSystem& DiskFileSystem() {
    static TDiskFileSystem disk;
    return disk;
}

}  // namespace os
