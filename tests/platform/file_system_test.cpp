// The file systems a run writes through: the dry run, which writes nothing, and the one that
// tells what the writes made of the files on disk.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/classlib/exceptions.h"
#include "platform/classlib/streams.h"
#include "platform/os/comparing_file_system.h"
#include "platform/os/disk_file_system.h"
#include "platform/os/dry_run_file_system.h"
#include "platform/os/memory_file_system.h"
#include "support/process.h"

namespace {

using ::testing::ElementsAre;

class FileSystemTest : public ::testing::Test {
  protected:
    std::string PathOf(const std::string& name) const { return Dir.Path() + "/" + name; }
    // Asks the disk directly, around the file systems under test, so it can show that a dry run
    // left nothing there.
    bool OnDisk(const std::string& name) const { return std::filesystem::exists(PathOf(name)); }

    testing_support::TempDir Dir;
};

TEST_F(FileSystemTest, ADryRunWritesNothingAndRefusesWhatTheDiskWouldRefuse) {
    Dir.Write("kept.txt", "as it was");
    // The dry run is laid over the disk: it looks there for what exists and keeps its own changes
    // to itself.
    os::TDryRunFileSystem dry(os::DiskFileSystem());
    dry.WriteFile(PathOf("kept.txt"), "new");
    dry.WriteFile(PathOf("new.txt"), "new");
    EXPECT_EQ(classlib::ReadWholeFile(PathOf("kept.txt")), "as it was");
    EXPECT_FALSE(OnDisk("new.txt"));

    // Three ways a path cannot be written: its folder is not there, a file stands where a folder
    // is needed, or the path is itself a folder. The reasons are the system's own texts for these
    // errors.
    const struct {
        std::string Path;
        std::string Reason;
    } kRefused[] = {
        {PathOf("missing/a.txt"), "No such file or directory"},
        {PathOf("kept.txt/a.txt"), "Not a directory"},
        {Dir.Path(), "Is a directory"},
    };
    for (const auto& refused : kRefused) {
        try {
            dry.WriteFile(refused.Path, "x");
            // Reached only if the write did not throw. An exception of a type other than
            // EFCreateError passes the catch and fails the test.
            ADD_FAILURE() << refused.Path << " was taken";
        } catch (const classlib::EFCreateError& e) {
            EXPECT_EQ(e.Message(), "Cannot write file " + refused.Path + ": " + refused.Reason);
        }
    }
    EXPECT_THROW(dry.MakeFolders(PathOf("kept.txt/sub")), classlib::EFCreateError);
}

TEST_F(FileSystemTest, AFolderADryRunMakesIsOneForItAloneWithTheFoldersAbove) {
    os::TDryRunFileSystem dry(os::DiskFileSystem());
    // The trailing slash must not make another folder, and "a" is made along with "a/b". The last
    // spelling in the loop below resolves "." and ".." to the same "a/b".
    dry.MakeFolders(PathOf("a/b/"));
    EXPECT_FALSE(OnDisk("a"));
    for (const std::string& folder : {PathOf("a"), PathOf("a/b"), PathOf("a/./b/../b")}) {
        EXPECT_TRUE(dry.IsFolder(folder)) << folder;
    }
    EXPECT_FALSE(dry.IsFolder(PathOf("a/c")));
    dry.WriteFile(PathOf("a/b/file.txt"), "x");
    EXPECT_THROW(dry.WriteFile(PathOf("a/c/file.txt"), "x"), classlib::EFCreateError);

    os::TDiskFileSystem disk;
    disk.MakeFolders(PathOf("real/sub"));
    EXPECT_TRUE(disk.IsFolder(PathOf("real/sub")));
    EXPECT_FALSE(os::TDiskFileSystem().IsFolder(PathOf("a")));
}

// So that a run that closes its project and opens it again reads under a dry run what it
// reads for real.
TEST_F(FileSystemTest, ADryRunReadsBackWhatItWroteAndTheDiskStaysAsItWas) {
    Dir.Write("kept.txt", "as it was");
    Dir.Write("gone.txt", "to be removed");
    os::TDryRunFileSystem dry(os::DiskFileSystem());
    dry.MakeFolders(PathOf("new/sub"));
    dry.WriteFile(PathOf("new/sub/a.txt"), "a");
    dry.WriteFile(PathOf("kept.txt"), "changed");
    EXPECT_TRUE(dry.Remove(PathOf("gone.txt")));

    EXPECT_EQ(dry.ReadFile(PathOf("new/sub/a.txt"), 100), "a");
    // Another spelling of the same path finds the file, so what was written is looked up by the
    // resolved path.
    EXPECT_EQ(dry.ReadFile(PathOf("new/./sub/../sub/a.txt"), 100), "a");
    EXPECT_EQ(dry.ReadFile(PathOf("kept.txt"), 100), "changed");
    EXPECT_THROW(dry.ReadFile(PathOf("gone.txt"), 100), classlib::EReadError);
    EXPECT_EQ(dry.Stat(PathOf("new/sub/a.txt")).Kind, os::TFileKind::Regular);
    EXPECT_EQ(dry.Stat(PathOf("gone.txt")).Kind, os::TFileKind::Missing);
    // The listing is the disk's with the run's changes laid on top: "gone.txt" is left out, "new"
    // is added without what is inside it, and the names come in order.
    EXPECT_THAT(dry.ListFolder(Dir.Path()), ElementsAre("kept.txt", "new"));
    EXPECT_THAT(dry.ListFolder(PathOf("new/sub")), ElementsAre("a.txt"));

    EXPECT_EQ(classlib::ReadWholeFile(PathOf("kept.txt")), "as it was");
    EXPECT_TRUE(OnDisk("gone.txt"));
    EXPECT_FALSE(OnDisk("new"));
    EXPECT_THAT(os::DiskFileSystem().ListFolder(Dir.Path()), ElementsAre("gone.txt", "kept.txt"));
}

// The locks tests and dry runs take: a second holder is told who holds it, waiting for it is
// refused rather than endless, and a crash lets go of it with the process.
TEST_F(FileSystemTest, ALockHeldInMemoryTellsWhoHoldsIt) {
    os::TMemoryFileSystem memory;
    // The memory file system is given the folder here; the dry run finds it on the disk.
    memory.MakeFolders(Dir.Path());
    os::TDryRunFileSystem dry(os::DiskFileSystem());
    for (os::TFileSystem* files :
         {static_cast<os::TFileSystem*>(&memory), static_cast<os::TFileSystem*>(&dry)}) {
        const std::string path = PathOf("project.lock");
        os::TLockHolder holder;
        auto lock = files->TryLock(path, "quorvex run", holder);
        ASSERT_NE(lock, nullptr);
        // The refusal is a null lock, not an exception, and holder must then name the program of
        // the first lock, not "tamblo". Both callers are this process, so the process number is
        // the test's own.
        EXPECT_EQ(files->TryLock(path, "tamblo", holder), nullptr);
        EXPECT_EQ(holder.Pid, ::getpid());
        EXPECT_EQ(holder.Program, "quorvex run");
        EXPECT_THROW(files->WaitLock(path, "tamblo"), classlib::EFCreateError);
        // Destroying the lock object is what lets go of it. The lock taken in the next check is a
        // temporary and ends within that check.
        lock.reset();
        EXPECT_NE(files->TryLock(path, "tamblo", holder), nullptr);
    }
    EXPECT_FALSE(OnDisk("project.lock")) << "a dry run's lock is no file";
    os::TLockHolder holder;
    dry.MakeFolders(PathOf("made"));
    EXPECT_NE(dry.TryLock(PathOf("made/lock"), "quorvex run", holder), nullptr)
        << "in a folder the dry run made";
    EXPECT_THROW(dry.TryLock(PathOf("none/lock"), "quorvex run", holder), classlib::EFCreateError);

    auto held = memory.TryLock(PathOf("crash.lock"), "quorvex run", holder);
    // The lock object is still alive here, so the crash itself has to free the lock, not its
    // owner.
    memory.Crash();
    EXPECT_NE(memory.TryLock(PathOf("crash.lock"), "quorvex run", holder), nullptr);
}

// Each file is told once, in the order first written, against what the disk held before the
// first write: over the disk and over a dry run alike.
TEST_F(FileSystemTest, WritesAreToldAgainstTheFileOnDiskBeforeTheFirst) {
    for (const bool dryRun : {false, true}) {
        // Each round gets a new folder, because the round over the disk changes its files.
        const testing_support::TempDir dir;
        const std::string same = dir.Write("same.txt", "same");
        const std::string differs = dir.Write("differs.txt", "before");
        const std::string twice = dir.Write("twice.txt", "before");
        const std::string fresh = dir.Path() + "/fresh.txt";
        os::TDryRunFileSystem dry(os::DiskFileSystem());
        os::TComparingFileSystem files(dryRun ? static_cast<os::TFileSystem&>(dry)
                                              : os::DiskFileSystem());
        files.WriteFile(fresh, "new");
        files.WriteFile(same, "same");
        files.WriteFile(differs, "after");
        files.WriteFile(twice, "changed");
        // The write before does not count in the comparison: "twice.txt" ends as "before" and is
        // told as identical. In the same way "fresh.txt" stays a create although it exists by its
        // second write.
        files.WriteFile(twice, "before");  // back as it was before the run
        files.WriteFile(fresh, "newer");
        // A refused write must leave no entry among the changes told below.
        EXPECT_THROW(files.WriteFile(dir.Path() + "/missing/x.txt", "x"), classlib::EFCreateError);

        std::vector<std::string> told;
        for (const os::TFileChange& change : files.Changes()) {
            // Cutting off the folder and its slash leaves the bare name, since the folder differs
            // in each round.
            told.push_back(std::string(os::WriteOutcomeName(change.Outcome)) + " " +
                           change.Path.substr(dir.Path().size() + 1));
        }
        EXPECT_THAT(told, ElementsAre("create fresh.txt", "identical same.txt",
                                      "overwrite differs.txt", "identical twice.txt"))
            << (dryRun ? "dry run" : "disk");
        EXPECT_EQ(classlib::ReadWholeFile(differs), dryRun ? "before" : "after");
    }
}

}  // namespace
