// The disk as the operating system has it: devices, FIFOs, sockets, links and hard links, what
// a rewrite keeps of a file, reading what is no file, and locks between holders.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/classlib/exceptions.h"
#include "platform/os/disk_file_system.h"
#include "platform/os/failing_file_system.h"
#include "platform/os/recording_file_system.h"
#include "platform/os/write_batch.h"
#include "support/process.h"

namespace {

using os::TFileKind;
using ::testing::IsEmpty;

// Gives each test a temporary folder of its own and the real disk. Tests that wrap Disk in a
// failing or recording file system still check the outcome through Disk itself, so they see what
// is really there.
class DiskFileSystemTest : public ::testing::Test {
  protected:
    std::string PathOf(const std::string& name) const { return Dir.Path() + "/" + name; }
    // The message a write of "new" to path is refused with, or empty.
    std::string Refusal(const std::string& path) {
        // Only EFCreateError counts as a refusal; another exception escapes and fails the test.
        // When the write succeeds, the target is left holding "new".
        try {
            Disk.WriteFile(path, "new");
            return "";
        } catch (const classlib::EFCreateError& e) {
            return e.Message();
        }
    }
    std::vector<std::string> Temporaries() {
        std::vector<std::string> left;
        // Looks at the names directly in the test's folder, not in folders below it.
        for (const std::string& name : Disk.ListFolder(Dir.Path())) {
            if (os::IsTemporaryName(name)) left.push_back(name);
        }
        return left;
    }
    // Binding creates the socket's name in the file system, and the name stays after the
    // descriptor is closed, which leaves a socket file with nobody listening.
    std::string MakeSocket(const std::string& name) {
        const std::string path = PathOf(name);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // string::copy adds no terminating null; the zeroed address supplies it, as long as the
        // last byte is left alone. The path must fit in what remains, or the socket would be bound
        // under a shortened name.
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
        return path;
    }

    testing_support::TempDir Dir;
    os::TDiskFileSystem Disk;
};

// A target that is not a regular file is never renamed over: a device is written in place, and
// what cannot be is refused without being opened (a FIFO opened would block the test).
TEST_F(DiskFileSystemTest, WhatIsNoRegularFileIsWrittenInPlaceOrRefused) {
    const std::string fifo = PathOf("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string socket = MakeSocket("socket");
    const struct {
        std::string Path;
        std::string Refusal;
        TFileKind Kind;
    } kCases[] = {
        {"/dev/null", "", TFileKind::CharacterDevice},
        {"/dev/full", "Cannot write file /dev/full: No space left on device",
         TFileKind::CharacterDevice},
        {fifo, "Cannot write file " + fifo + ": it is a FIFO", TFileKind::Fifo},
        {socket, "Cannot write file " + socket + ": it is a socket", TFileKind::Socket},
        {Dir.Path(), "Cannot write file " + Dir.Path() + ": Is a directory", TFileKind::Folder},
    };
    // /dev/full accepts being opened and fails on the write, so its message shows that the device
    // itself was written to. Stat comes after the write attempt: a rename over the target would
    // have turned its kind into a regular file.
    for (const auto& c : kCases) {
        EXPECT_EQ(Refusal(c.Path), c.Refusal) << c.Path;
        EXPECT_EQ(Disk.Stat(c.Path).Kind, c.Kind) << c.Path;
    }
    EXPECT_THAT(Temporaries(), IsEmpty());
}

// The kind has to be settled before any reading: opening a FIFO without a writer would block, and
// /dev/zero never ends.
TEST_F(DiskFileSystemTest, OnlyARegularFileIsReadAndOnlyUpToTheLimit) {
    const std::string fifo = PathOf("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string file = Dir.Write("file", "0123456789");
    const struct {
        std::string Path;
        std::size_t Limit;
        std::string Refusal;
    } kCases[] = {
        {fifo, 100, "it is a FIFO"},
        {"/dev/zero", 100, "it is a character device"},
        {Dir.Path(), 100, "it is a folder"},
        {file, 9, "it is larger than 9 bytes"},
        {PathOf("missing"), 100, "No such file or directory"},
    };
    for (const auto& c : kCases) {
        try {
            Disk.ReadFile(c.Path, c.Limit);
            ADD_FAILURE() << c.Path << " was read";
        } catch (const classlib::EReadError& e) {
            EXPECT_EQ(e.Message(), "Cannot read file " + c.Path + ": " + c.Refusal);
        }
    }
    // The limit itself is still allowed: the same ten bytes are refused at 9 and read at 10.
    EXPECT_EQ(Disk.ReadFile(file, 10), "0123456789");
}

TEST_F(DiskFileSystemTest, ARewriteKeepsTheModeTheLinkAndEveryHardLink) {
    const std::string file = Dir.Write("file", "old");
    // Set explicitly, since the mode of a newly made file depends on the umask; a replacement that
    // did not copy the mode would be unlikely to end up with 0640.
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    const std::string link = PathOf("link");
    std::filesystem::create_symlink("file", link);
    const std::string other = PathOf("other");
    const std::string linked = Dir.Write("linked", "old");
    std::filesystem::create_hard_link(linked, other);

    os::TWriteBatch batch(Disk);
    // Stage returns the file that will really be written: the link's target and not the link.
    // Renaming over the link's own name would replace the link and leave "file" with its old text.
    EXPECT_EQ(batch.Stage(link, "through the link"), file);
    batch.Stage(other, "both names");
    batch.Commit();

    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Disk.ReadFile(file, 100), "through the link");
    EXPECT_EQ(Disk.Stat(file).Mode, 0640u);
    // Written under the name "other" and read under "linked". A new file renamed over one of the
    // names would split the pair, leaving "old" here and a link count of 1 below.
    EXPECT_EQ(Disk.ReadFile(linked, 100), "both names");
    EXPECT_EQ(Disk.Stat(linked).Links, 2u);
    EXPECT_THAT(Temporaries(), IsEmpty());
}

TEST_F(DiskFileSystemTest, TheSameBytesLeaveTheFileUntouched) {
    const std::string file = Dir.Write("file", "same");
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    // The modification time is moved far back, so that any write shows, even one within the same
    // second as the file's creation.
    const timespec past{1000000000, 0};
    const timespec times[2] = {past, past};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);

    Disk.WriteFile(file, "same");
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    // The inode number would change if an equal copy were renamed into place, the time if the
    // bytes were written again; both must hold. The inode was read before the time was set, which
    // does not alter it.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, past.tv_sec);

    Disk.WriteFile(file, "other");
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_NE(after.st_mtim.tv_sec, past.tv_sec);
}

// The file beside the target has a short name of its own, so the longest name the folder
// takes still saves.
TEST_F(DiskFileSystemTest, TheLongestNameTheFolderTakesSaves) {
    // The limit is asked of the folder, as it differs between file systems. With a limit of 255, a
    // temporary name made by adding even one character to the target's would be too long, though
    // the target itself is fine.
    const std::size_t limit = Disk.NameLimit(Dir.Path());
    EXPECT_EQ(Refusal(PathOf(std::string(limit, 'n'))), "");
    const std::string tooLong = PathOf(std::string(limit + 1, 'n'));
    EXPECT_EQ(Refusal(tooLong), "Cannot write file " + tooLong + ": File name too long");
}

TEST_F(DiskFileSystemTest, AFailedRenameLeavesTheOldFileAndNothingBesideIt) {
    const std::string file = Dir.Write("file", "old");
    os::TFailingFileSystem failing(Disk);
    // The rename comes once the new content lies complete beside the target, so a failure there
    // must leave the old text in place and also clear away the finished temporary file.
    failing.FailStep(1, os::TFileStep::Rename);
    EXPECT_THROW(failing.WriteFile(file, "new"), classlib::EFCreateError);
    EXPECT_EQ(Disk.ReadFile(file, 100), "old");
    EXPECT_THAT(Temporaries(), IsEmpty());
}

// Enough files that the batch syncs their file system at once rather than each file, and, where
// the batch may list new files, makes most of them under their own names.
TEST_F(DiskFileSystemTest, ABatchOfManyFilesInTwoFoldersPutsEachInPlace) {
    // Both ways of saving run on folders of their own, so the second pass also makes new files
    // instead of rewriting those of the first.
    for (const bool listed : {false, true}) {
        SCOPED_TRACE(listed ? "listed" : "beside their targets");
        const std::string one = PathOf(listed ? "listed/one" : "one");
        const std::string two = PathOf(listed ? "listed/two" : "two");
        Disk.MakeFolders(one);
        Disk.MakeFolders(two);
        os::TRecordingFileSystem recording(Disk);
        {
            os::TWriteBatch batch(recording);
            if (listed) {
                batch.ListNewFilesIn(one);
                batch.ListNewFilesIn(two);
            }
            for (int i = 0; i < 40; ++i) {
                // Odd numbers go to the first folder and even ones to the second: 7 lands in one/7
                // and 8 in two/8, twenty files in each.
                batch.Stage((i % 2 ? one : two) + "/" + std::to_string(i), std::to_string(i));
            }
            batch.Commit();
        }
        for (const std::string& folder : {one, two}) {
            // The list of new files is gone once the batch is done, so its only trace is the
            // recorded step that synced it, a name that starts with .qvsave- and ends with .new in
            // that folder. Without ListNewFilesIn no such step may appear.
            const bool madeList = std::any_of(
                recording.Steps().begin(), recording.Steps().end(), [&](const std::string& step) {
                    return step.starts_with("sync " + folder + "/.qvsave-") &&
                           step.ends_with(".new");
                });
            EXPECT_EQ(madeList, listed) << folder;
        }
        for (int i = 0; i < 40; ++i) {
            EXPECT_EQ(Disk.ReadFile((i % 2 ? one : two) + "/" + std::to_string(i), 10),
                      std::to_string(i));
        }
        // Exactly twenty names means that neither a temporary file nor a list was left behind.
        EXPECT_EQ(Disk.ListFolder(one).size(), 20u);
        EXPECT_EQ(Disk.ListFolder(two).size(), 20u);
    }
}

// A second holder, in this process or another, is told who holds the lock; once it goes, the
// lock can be had again.
TEST_F(DiskFileSystemTest, ALockTellsASecondHolderWhoHoldsIt) {
    const std::string path = PathOf("project.lock");
    os::TLockHolder holder;
    auto lock = Disk.TryLock(path, "quorvex run", holder);
    ASSERT_NE(lock, nullptr);

    // Refused although the same process asks. A lock that belongs to the process, as classic fcntl
    // record locks do, would be granted a second time here. The refusal is also what fills in
    // holder.
    EXPECT_EQ(Disk.TryLock(path, "tamblo", holder), nullptr);
    EXPECT_EQ(holder.Pid, ::getpid());
    EXPECT_EQ(holder.Program, "quorvex run");

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child uses a file system object of its own, so it can learn of the holder only through
    // the operating system. It reports by its exit status, 0 when refused with the right holder,
    // and leaves by _exit, which skips the destructors and exit handlers copied from the parent,
    // among them those of the fixture and the lock.
    if (child == 0) {
        os::TLockHolder seen;
        const bool refused = os::TDiskFileSystem().TryLock(path, "child", seen) == nullptr;
        ::_exit(refused && seen.Pid == ::getppid() && seen.Program == "quorvex run" ? 0 : 1);
    }
    int status = 0;
    // The child must be done before the lock is released below, or it might find the lock free and
    // report a failure.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process was let in";

    lock.reset();
    EXPECT_NE(Disk.TryLock(path, "tamblo", holder), nullptr);
}

TEST_F(DiskFileSystemTest, AFolderListsItsNamesInOrder) {
    // Made in reverse, so that the order of creation cannot pass for sorting. Of "c/d" only "c" is
    // listed, as the listing does not go into folders.
    Dir.Write("b", "");
    Dir.Write("a", "");
    Disk.MakeFolders(PathOf("c/d"));
    EXPECT_THAT(Disk.ListFolder(Dir.Path()), testing::ElementsAre("a", "b", "c"));
    EXPECT_THROW(Disk.ListFolder(PathOf("a")), classlib::EFOpenError);
    EXPECT_EQ(Disk.Stat(PathOf("c")).Kind, TFileKind::Folder);
    // A missing path is an ordinary answer of Stat, not an exception, whereas listing something
    // that is no folder throws.
    EXPECT_EQ(Disk.Stat(PathOf("none")).Kind, TFileKind::Missing);
}

}  // namespace
