// Every file access of a project, reads and writes alike, goes through one seam, so that tests
// can run a save over memory, fail or stop it at any step, and a dry run can lay itself over the
// disk. The seam offers the operating system's own steps (write a new file, sync it, rename it,
// ...); TWriteBatch (write_batch.h) builds whole-or-nothing saves out of them once, for every
// file system alike.
//
// Errors are raised as classlib exceptions whose message names the path and the reason.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classlib/exceptions.h"
#include "platform/os/file_info.h"

namespace os {

// Raised by a step of a write: the message names the path, Path() and Reason() give each
// alone, so that a batch can name the target whose step failed.
class EFileStepError : public classlib::EFCreateError {
  public:
    EFileStepError(const std::string& path, const std::string& reason)
        : classlib::EFCreateError("Cannot write file " + path + ": " + reason),
          path_(path),
          reason_(reason) {}
    const char* ClassName() const override { return "EFCreateError"; }
    const std::string& Path() const { return path_; }
    const std::string& Reason() const { return reason_; }

  private:
    std::string path_;
    std::string reason_;
};

// Who holds a lock, as the holder wrote it into the lock file.
struct TLockHolder {
    long Pid = 0;         // 0 when the holder had not written it yet
    std::string Program;  // the program it named
};

// An advisory lock, held until the object is destroyed (or its process ends).
class TFileLock {
  public:
    virtual ~TFileLock() = default;
};

class TFileSystem {
  public:
    virtual ~TFileSystem() = default;

    // ----- Reading; nothing here opens anything but a regular file.

    // What path stands for. Never raises: a name that cannot be looked at is Missing.
    virtual TFileInfo Stat(const std::string& path) = 0;
    // The whole of a regular file, a link followed. Raises classlib::EReadError naming path
    // and why when it is missing, is no regular file (without opening a FIFO or a device), or
    // holds more than limit bytes.
    virtual std::string ReadFile(const std::string& path, std::size_t limit) = 0;
    // The names in folder, sorted, without "." and "..". Raises classlib::EFOpenError.
    virtual std::vector<std::string> ListFolder(const std::string& folder) = 0;
    // The longest file name folder takes, in bytes.
    virtual std::size_t NameLimit(const std::string& folder) = 0;

    // ----- Folders and locks.

    // Makes folder and the missing folders above it. Raises classlib::EFCreateError.
    virtual void MakeFolders(const std::string& folder) = 0;
    // Takes the advisory lock of the file path (made when missing) and writes this process's
    // pid and program into it. When another holds it: none, and holder tells who.
    virtual std::unique_ptr<TFileLock> TryLock(const std::string& path, std::string_view program,
                                               TLockHolder& holder) = 0;
    // As TryLock, waiting for the holder to let go. Raises classlib::EFCreateError when the lock
    // file cannot be made, or when waiting could never end.
    virtual std::unique_ptr<TFileLock> WaitLock(const std::string& path,
                                                std::string_view program) = 0;

    // ----- The steps of a write, which TWriteBatch puts together. Each raises EFileStepError.

    // Makes path, which must not exist, holding bytes, with mode's permission bits when given
    // (else what the process's mask allows). False, with nothing made, when the name is taken.
    virtual bool CreateFile(const std::string& path, std::string_view bytes,
                            std::optional<std::uint32_t> mode) = 0;
    // Writes bytes over the file path is, in place, and makes them durable where the file
    // can be: for a device or a file with other hard links, which a rename would lose.
    virtual void WriteInPlace(const std::string& path, std::string_view bytes) = 0;
    // Makes what was written to path durable.
    virtual void SyncFile(const std::string& path) = 0;
    // Makes what was written to every one of paths durable, in whatever way is cheapest for
    // many at once; each one, by SyncFile, unless a file system knows better.
    virtual void SyncFiles(const std::vector<std::string>& paths) {
        for (const std::string& path : paths) SyncFile(path);
    }
    // Moves from over to, atomically; to is replaced when it is there.
    virtual void Rename(const std::string& from, const std::string& to) = 0;
    // Makes the names made, renamed and removed in folder durable.
    virtual void SyncFolder(const std::string& folder) = 0;
    // Removes the name path; false when it could not (missing included). Never raises.
    virtual bool Remove(const std::string& path) = 0;

    // ----- What a batch did, for the file systems that tell it (TComparingFileSystem,
    // TRecordingFileSystem). Called on the file system the batch was made over.

    // target, the file a staged write will write (a link followed), is about to be written:
    // nothing of it has changed yet.
    virtual void BeforeWrite(const std::string& target) { (void)target; }
    // target now holds bytes: renamed in place, written in place, or left as it was since it
    // held them already.
    virtual void AfterWrite(const std::string& target, std::string_view bytes) {
        (void)target;
        (void)bytes;
    }

    // ----- Shorthands over the above.

    // Makes bytes the whole contents of path: a batch of one file (write_batch.h).
    void WriteFile(const std::string& path, std::string_view bytes);
    // Whether path leads to a folder.
    bool IsFolder(const std::string& path) { return Stat(path).TargetKind == TFileKind::Folder; }
};

// Forwards everything to another file system, which outlives it: the base of those that do
// one thing more.
class TForwardingFileSystem : public TFileSystem {
  public:
    explicit TForwardingFileSystem(TFileSystem& target) : target_(target) {}

    TFileInfo Stat(const std::string& path) override { return target_.Stat(path); }
    std::string ReadFile(const std::string& path, std::size_t limit) override {
        return target_.ReadFile(path, limit);
    }
    std::vector<std::string> ListFolder(const std::string& folder) override {
        return target_.ListFolder(folder);
    }
    std::size_t NameLimit(const std::string& folder) override { return target_.NameLimit(folder); }
    void MakeFolders(const std::string& folder) override { target_.MakeFolders(folder); }
    std::unique_ptr<TFileLock> TryLock(const std::string& path, std::string_view program,
                                       TLockHolder& holder) override {
        return target_.TryLock(path, program, holder);
    }
    std::unique_ptr<TFileLock> WaitLock(const std::string& path,
                                        std::string_view program) override {
        return target_.WaitLock(path, program);
    }
    bool CreateFile(const std::string& path, std::string_view bytes,
                    std::optional<std::uint32_t> mode) override {
        return target_.CreateFile(path, bytes, mode);
    }
    void WriteInPlace(const std::string& path, std::string_view bytes) override {
        target_.WriteInPlace(path, bytes);
    }
    void SyncFile(const std::string& path) override { target_.SyncFile(path); }
    void SyncFiles(const std::vector<std::string>& paths) override { target_.SyncFiles(paths); }
    void Rename(const std::string& from, const std::string& to) override {
        target_.Rename(from, to);
    }
    void SyncFolder(const std::string& folder) override { target_.SyncFolder(folder); }
    bool Remove(const std::string& path) override { return target_.Remove(path); }
    void BeforeWrite(const std::string& target) override { target_.BeforeWrite(target); }
    void AfterWrite(const std::string& target, std::string_view bytes) override {
        target_.AfterWrite(target, bytes);
    }

  private:
    TFileSystem& target_;
};

// Raises what ReadFile raises when it refuses path: classlib::EReadError naming path and why.
[[noreturn]] void RefuseRead(const std::string& path, const std::string& reason);
// "it is a FIFO", ...: why a file of that kind is refused.
std::string KindRefusal(TFileKind kind);
// Why a file is refused whose size passes limit.
std::string LargerThan(std::size_t limit);
// ReadFile of path when it is a file of kind holding data: data, or what ReadFile refuses.
std::string ReadHeld(const std::string& path, TFileKind kind, const std::string& data,
                     std::size_t limit);

// folder and name joined by one "/".
std::string JoinPath(const std::string& folder, const std::string& name);
// The folder a file of path lies in: "." for a name without one, "/" for one right under it.
std::string FolderOf(const std::string& path);
// The last part of path.
std::string NameOf(const std::string& path);
// A batch's temporary names: the prefix, 8 letters or digits, and for a list of new files this
// suffix.
inline constexpr std::string_view kTemporaryPrefix = ".qvsave-";
inline constexpr std::string_view kNewFileListSuffix = ".new";
// Whether name is one a batch gives what it leaves in a folder only while it saves (the files it
// writes beside their targets, the lists of the new files it makes), so that what a stopped
// save left can be found and removed.
bool IsTemporaryName(std::string_view name);
// Whether name is one a batch gives a list of the new files it makes under their own names.
bool IsNewFileListName(std::string_view name);
// Whether path, its links followed (also a link that dangles, by what it names), lies in
// folder or below it: the test of whether writing path can change a file outside the folder.
bool LiesInside(TFileSystem& files, const std::string& path, const std::string& folder);

}  // namespace os
