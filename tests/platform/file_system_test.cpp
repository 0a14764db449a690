// The file systems a run writes through: the dry run, which writes nothing, and the one that
// tells what the writes made of the files on disk.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/classlib/exceptions.h"
#include "platform/classlib/streams.h"
#include "platform/os/comparing_file_system.h"
#include "platform/os/disk_file_system.h"
#include "platform/os/dry_run_file_system.h"
#include "support/process.h"

namespace {

using ::testing::ElementsAre;

class FileSystemTest : public ::testing::Test {
  protected:
    std::string PathOf(const std::string& name) const { return Dir.Path() + "/" + name; }
    bool OnDisk(const std::string& name) const { return std::filesystem::exists(PathOf(name)); }

    testing_support::TempDir Dir;
};

TEST_F(FileSystemTest, ADryRunWritesNothingAndRefusesWhatTheDiskWouldRefuse) {
    Dir.Write("kept.txt", "as it was");
    os::TDryRunFileSystem dry(os::DiskFileSystem());
    dry.WriteFile(PathOf("kept.txt"), "new");
    dry.WriteFile(PathOf("new.txt"), "new");
    EXPECT_EQ(classlib::ReadWholeFile(PathOf("kept.txt")), "as it was");
    EXPECT_FALSE(OnDisk("new.txt"));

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
            ADD_FAILURE() << refused.Path << " was taken";
        } catch (const classlib::EFCreateError& e) {
            EXPECT_EQ(e.Message(), "Cannot write file " + refused.Path + ": " + refused.Reason);
        }
    }
    EXPECT_THROW(dry.MakeFolders(PathOf("kept.txt/sub")), classlib::EFCreateError);
}

TEST_F(FileSystemTest, AFolderADryRunMakesIsOneForItAloneWithTheFoldersAbove) {
    os::TDryRunFileSystem dry(os::DiskFileSystem());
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

// Each file is told once, in the order first written, against what the disk held before the
// first write: over the disk and over a dry run alike.
TEST_F(FileSystemTest, WritesAreToldAgainstTheFileOnDiskBeforeTheFirst) {
    for (const bool dryRun : {false, true}) {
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
        files.WriteFile(twice, "before");  // back as it was before the run
        files.WriteFile(fresh, "newer");
        EXPECT_THROW(files.WriteFile(dir.Path() + "/missing/x.txt", "x"), classlib::EFCreateError);

        std::vector<std::string> told;
        for (const os::TFileChange& change : files.Changes()) {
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
