// quorvex run --dry-run: the whole run, writing nothing, and telling line for line what the
// run then does; a file on disk that the project does not hold, refused unless --force.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "platform/classlib/streams.h"
#include "support/process.h"
#include "written_files.h"

namespace {

using host_testing::WrittenFiles;
using ::testing::ElementsAre;
using testing_support::RunProcess;

// A project with a unit, and notes written straight to disk.
const char kMacro[] =
    "%%define bUnit\r\n"
    "%%ifdefS xScript\r\n"
    "--CreateProject=Hello.cpp,,,cpConsole\r\n"
    "--CreateFile=Tools,.cpp,,bUnit+,cmAddToProject\r\n"
    "--SaveFile=%folder%/,notes,.txt,bUnit+\r\n"
    "--MessageBox=Done,Run,MB_OK\r\n"
    "%%endifS\r\n"
    "%%ifdef bUnit\r\n"
    "int Twice(int n) { return 2 * n; }\r\n"
    "%%endif\r\n";

class DryRun : public ::testing::Test {
  protected:
    testing_support::ProcessResult Run(std::vector<std::string> options) {
        std::vector<std::string> args = {"run",  macro, "--project",
                                         folder, "-D",  "folder=" + folder};
        args.insert(args.end(), options.begin(), options.end());
        return RunProcess(QUORVEX_PATH, args);
    }
    // Every file below the folder, with what it holds.
    std::map<std::string, std::string> Disk() const {
        std::map<std::string, std::string> files;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            files[entry.path().filename().string()] =
                classlib::ReadWholeFile(entry.path().string());
        }
        return files;
    }
    // A dry run and then the run itself, with the same options: the same report and the same
    // error boxes. The dry run leaves the disk as it was.
    testing_support::ProcessResult DryRunThenRun(const std::vector<std::string>& options) {
        const bool folderWasThere = std::filesystem::exists(folder);
        const auto before = Disk();
        std::vector<std::string> dryOptions = options;
        dryOptions.push_back("--dry-run");
        const auto dry = Run(dryOptions);
        EXPECT_EQ(std::filesystem::exists(folder), folderWasThere);
        EXPECT_EQ(Disk(), before) << "a dry run wrote";
        const auto run = Run(options);
        EXPECT_EQ(dry.status, run.status);
        EXPECT_EQ(dry.out, run.out);
        EXPECT_EQ(dry.err, run.err);
        return run;
    }

    testing_support::TempDir dir;
    const std::string macro = dir.Write("hello.mac", kMacro);
    const std::string folder = dir.Path() + "/fresh";
};

TEST_F(DryRun, AgreesWithTheRunLineForLine) {
    const auto fresh = DryRunThenRun({});
    EXPECT_EQ(fresh.status, 0) << fresh.err;
    EXPECT_EQ(fresh.err, "");
    EXPECT_THAT(fresh.out,
                ::testing::HasSubstr("=== Run ===\nDone\n[ OK ]\n> OK\n"));  // the boxes as usual
    EXPECT_THAT(WrittenFiles(fresh.out, folder),
                ElementsAre("create notes.txt", "create Tools.cpp", "create Hello.cpp",
                            "create Hello.qvproj"));
    EXPECT_EQ(Disk().at("Tools.cpp"), "int Twice(int n) { return 2 * n; }\r\n\r\n");

    // The project forgotten and a unit changed by hand: the files are on disk, and the project
    // that would be made does not hold them.
    std::filesystem::remove(folder + "/Hello.qvproj");
    dir.Write("fresh/Tools.cpp", "changed by hand\r\n");
    const auto refused = DryRunThenRun({});
    EXPECT_EQ(refused.status, 0);
    EXPECT_THAT(WrittenFiles(refused.out, folder),
                ElementsAre("identical notes.txt", "conflict Hello.cpp", "conflict Tools.cpp"));
    EXPECT_EQ(refused.err, macro + ":3: Error in " + macro +
                               "\nEFCreateError: Cannot create file " + folder +
                               "/Hello.cpp: a file of that name is on disk, and the project "
                               "does not hold it\n" +
                               macro + ":4: Error in " + macro +
                               "\nEFCreateError: Cannot create file " + folder +
                               "/Tools.cpp: a file of that name is on disk, and the project "
                               "does not hold it\n");
    EXPECT_EQ(Disk().at("Tools.cpp"), "changed by hand\r\n");

    const auto forced = DryRunThenRun({"--force"});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(forced.err, "");
    EXPECT_THAT(WrittenFiles(forced.out, folder),
                ElementsAre("identical notes.txt", "overwrite Tools.cpp", "identical Hello.cpp",
                            "create Hello.qvproj"));
    EXPECT_EQ(Disk().at("Tools.cpp"), "int Twice(int n) { return 2 * n; }\r\n\r\n");
}

// --SaveFile onto a device writes it in place, onto a FIFO is refused with an error box: no
// device is replaced by a file and nothing waits on the FIFO, in the run and in the dry run,
// which leaves each as it was without opening any.
TEST_F(DryRun, SaveFileOntoWhatIsNoRegularFile) {
    const std::string fifo = dir.Path() + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string devices = dir.Write("devices.mac",
                                          "--SaveFile=/dev/,null,,bX+\r\n"
                                          "--SaveFile=/dev/,full,,bX+\r\n"
                                          "--SaveFile=" +
                                              dir.Path() + "/,fifo,,bX+\r\n");
    for (const bool dryRun : {true, false}) {
        std::vector<std::string> args = {"run", devices, "--project", folder};
        if (dryRun) args.push_back("-n");
        const auto result = RunProcess(QUORVEX_PATH, args);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_THAT(result.out, ::testing::HasSubstr("overwrite /dev/null\n"));
        EXPECT_THAT(result.err, ::testing::HasSubstr("Error saving file " + fifo + "\n"));
        EXPECT_EQ(result.err.find("Error saving file /dev/full") == std::string::npos, dryRun)
            << result.err;
        for (const std::string& target :
             {std::string("/dev/null"), std::string("/dev/full"), fifo}) {
            EXPECT_FALSE(std::filesystem::is_regular_file(target)) << target << " was replaced";
        }
    }
}

// The longest name the folder takes saves, and one byte more fails, in the dry run as in the
// run: the file written beside it first has a short name of its own.
TEST_F(DryRun, TheLongestNameSavesAndOneLongerFailsAsInTheRun) {
    const std::string saves = dir.Write("long.mac",
                                        "--SaveFile=%folder%/,%name%,,bX+\r\n"
                                        "--SaveFile=%folder%/,%name%x,,bX+\r\n");
    std::filesystem::create_directory(folder);
    const std::string name(255, 'n');
    std::vector<testing_support::ProcessResult> results;
    for (const char* dryRun : {"-n", "--force"}) {
        results.push_back(
            RunProcess(QUORVEX_PATH, {"run", saves, "--project", folder, "-D", "folder=" + folder,
                                      "-D", "name=" + name, dryRun}));
    }
    EXPECT_EQ(results[0].out, results[1].out);
    EXPECT_EQ(results[0].err, results[1].err);
    EXPECT_THAT(WrittenFiles(results[1].out, folder), ElementsAre("create " + name));
    EXPECT_THAT(results[1].err,
                ::testing::HasSubstr("Error saving file " + folder + "/" + name + "x\n"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/" + name));
}

// A link is followed: the file it leads to is written and listed, and the link stays.
TEST_F(DryRun, SaveFileThroughALinkListsTheFileWritten) {
    std::filesystem::create_directory(folder);
    dir.Write("fresh/real.txt", "old\r\n");
    std::filesystem::create_symlink("real.txt", folder + "/link.txt");
    const std::string linked = dir.Write("linked.mac", "--SaveFile=%folder%/,link,.txt,bX+\r\n");
    for (const char* dryRun : {"-n", "--force"}) {
        const auto result = RunProcess(
            QUORVEX_PATH, {"run", linked, "--project", folder, "-D", "folder=" + folder, dryRun});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_THAT(WrittenFiles(result.out, folder), ElementsAre("overwrite real.txt")) << dryRun;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(folder + "/link.txt"));
    EXPECT_NE(classlib::ReadWholeFile(folder + "/real.txt"), "old\r\n");
}

// A dry run reads back what it wrote: a project closed and opened again in the same run is
// the one the run made, so its list is the run's.
TEST_F(DryRun, AProjectClosedAndOpenedAgainListsAsInTheRun) {
    const std::string reopens = dir.Write("reopens.mac",
                                          "%%define bUnit\r\n"
                                          "%%ifdefS xScript\r\n"
                                          "--CreateProject=Hello.cpp,,,cpConsole\r\n"
                                          "--CreateFile=Tools,.cpp,,bUnit+,cmAddToProject\r\n"
                                          "--CloseProject=closed\r\n"
                                          "--OpenProject=Hello\r\n"
                                          "--CreateFile=More,.cpp,,bUnit+,cmAddToProject\r\n"
                                          "%%endifS\r\n"
                                          "%%ifdef bUnit\r\nint x;\r\n%%endif\r\n");
    const auto dry = RunProcess(QUORVEX_PATH, {"run", reopens, "--project", folder, "-n"});
    EXPECT_FALSE(std::filesystem::exists(folder));
    const auto run = RunProcess(QUORVEX_PATH, {"run", reopens, "--project", folder});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(dry.status, run.status);
    EXPECT_EQ(dry.out, run.out);
    EXPECT_EQ(dry.err, run.err);
    EXPECT_THAT(WrittenFiles(run.out, folder),
                ElementsAre("create Tools.cpp", "create Hello.cpp", "create Hello.qvproj",
                            "create More.cpp"));
}

TEST_F(DryRun, TheShortFlagIsTheLongOne) {
    const auto dry = Run({"-n"});
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_THAT(WrittenFiles(dry.out, folder),
                ElementsAre("create notes.txt", "create Tools.cpp", "create Hello.cpp",
                            "create Hello.qvproj"));
    EXPECT_FALSE(std::filesystem::exists(folder));
}

}  // namespace
