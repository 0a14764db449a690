// An install into a fresh prefix runs from where it lies: the programs find their libraries
// and the package relative to themselves, and the sample macros lie in the package's macro
// folder, where the chooser lists them. What the desktop reads of it passes the desktop's own
// checks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/classlib/streams.h"
#include "support/process.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing_support::RunProcess;

// Installs the build once into a temporary prefix and lets the tests look at that one tree: which
// files lie in it, what library paths the binaries carry, whether the programs run from there, and
// whether the desktop's tools accept its entries. The tests reach the tree through Installed,
// which puts the prefix in front of a relative path and so works only between the set-up and the
// tear-down of the suite. As they share the tree, no test may remove or change what another one
// reads; projects made by the sample macros go to a folder of their own.
class InstallTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        prefix_ = new testing_support::TempDir;
        // cmake --install copies what is built already and builds nothing, so the build has to be
        // complete before this runs. The space in the folder's name is there to bring out paths
        // that are used without quotes.
        const auto install = RunProcess(
            CMAKE_COMMAND, {"--install", BUILD_DIR, "--prefix", prefix_->Path() + "/in stall"});
        ASSERT_EQ(install.status, 0) << install.out << install.err;
    }
    static void TearDownTestSuite() {
        delete prefix_;
        prefix_ = nullptr;
    }
    static std::string Installed(const std::string& path) {
        return prefix_->Path() + "/in stall/" + path;
    }
    static testing_support::TempDir* prefix_;
};
testing_support::TempDir* InstallTest::prefix_ = nullptr;

TEST_F(InstallTest, EverythingLiesWhereTheProgramsLookForIt) {
    // LIB_DIR has to be a string literal, as it is joined to the file names at compile time, and
    // relative to the prefix, as Installed puts the prefix in front.
    for (const char* file : {"bin/quorvex",
                             "bin/tamblo",
                             LIB_DIR "/libquorvex_classlib.so",
                             LIB_DIR "/libquorvex_platform.so",
                             LIB_DIR "/libquorvex_platform_qt.so",
                             LIB_DIR "/libquorvex_window.so",
                             LIB_DIR "/libquorvex_chooser.so",
                             LIB_DIR "/libQuorvex.so",
                             "share/quorvex/application.mac",
                             "share/quorvex/console.mac",
                             "share/quorvex/dialog.mac",
                             "share/quorvex/greeting.mac",
                             "share/quorvex/greeting.answers",
                             "share/quorvex/welcome.mac",
                             "share/quorvex/welcome.key",
                             "share/doc/quorvex/tamblo.html",
                             "share/doc/quorvex/reference.md",
                             "share/doc/quorvex/copyright",
                             "share/doc/quorvex/changelog.gz",
                             "share/man/man1/quorvex.1.gz",
                             "share/man/man1/tamblo.1.gz",
                             "share/applications/quorvex.desktop",
                             "share/applications/tamblo.desktop",
                             "share/mime/packages/quorvex.xml",
                             "share/icons/hicolor/scalable/apps/quorvex.svg",
                             "share/icons/hicolor/32x32/apps/tamblo.png"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(Installed(file))) << file;
    }
    // Nothing of ours in the public library folder, where the loader would offer it to all.
    EXPECT_FALSE(std::filesystem::exists(Installed(PUBLIC_LIB_DIR "/libquorvex_platform.so")));
    // The entry names the program by its full path under the prefix given at install time, in
    // quotes because that path holds a space.
    EXPECT_THAT(classlib::ReadWholeFile(Installed("share/applications/quorvex.desktop")),
                HasSubstr("Exec=\"" + Installed("bin/quorvex") + "\"\n"));
    // The desktop puts the chosen file in place of %f. It stands outside the quotes, since a field
    // code must not be used within a quoted argument.
    EXPECT_THAT(classlib::ReadWholeFile(Installed("share/applications/tamblo.desktop")),
                HasSubstr("Exec=\"" + Installed("bin/tamblo") + "\" %f\n"));
}

TEST_F(InstallTest, TheInstalledProgramsNameNoFolderOfTheBuild) {
    for (const char* file : {"bin/quorvex", "bin/tamblo", LIB_DIR "/libquorvex_platform_qt.so",
                             LIB_DIR "/libquorvex_window.so", LIB_DIR "/libquorvex_chooser.so",
                             LIB_DIR "/libQuorvex.so"}) {
        // The dynamic section holds the paths where the loader looks for libraries. A build folder
        // among them would let the programs run on this machine and fail on others, so the runs
        // below could not show it. The loader puts the folder of the binary itself in place of
        // $ORIGIN, which lets the tree lie anywhere.
        const auto dynamic = RunProcess("/usr/bin/readelf", {"-d", Installed(file)});
        ASSERT_EQ(dynamic.status, 0) << file;
        EXPECT_THAT(dynamic.out, Not(HasSubstr(BUILD_DIR))) << file;
        EXPECT_THAT(dynamic.out, HasSubstr("$ORIGIN")) << file;
    }
}

TEST_F(InstallTest, RunsTheBuiltInMacroAndTheInstalledSamples) {
    const auto builtIn = RunProcess(Installed("bin/quorvex"), {"run", "*BuiltIn"});
    EXPECT_EQ(builtIn.status, 0) << builtIn.err;
    EXPECT_THAT(builtIn.out, HasSubstr("=== Welcome to Quorvex! ==="));

    testing_support::TempDir work;
    // The message box prints its text to standard output, which lets the test read the folder the
    // program worked out for itself.
    const std::string where = work.Write("where.mac", "--MessageBox=%xExpertPath%,Where,MB_OK\r\n");
    const auto run = RunProcess(Installed("bin/quorvex"), {"run", where, "--project", work.Path()});
    EXPECT_EQ(run.status, 0) << run.err;
    // The line end after the path makes sure that the path stops there and does not go on into
    // some folder below.
    EXPECT_THAT(run.out, HasSubstr(Installed(LIB_DIR) + "\n"));

    const auto sample = RunProcess(
        Installed("bin/quorvex"),
        {"run", Installed("share/quorvex/console.mac"), "--project", work.Path() + "/hello"});
    EXPECT_EQ(sample.status, 0) << sample.err;
    EXPECT_TRUE(std::filesystem::exists(work.Path() + "/hello/Hello.cpp"));

    // The answers file stands in for a user. A question added to greeting.mac needs its answer in
    // greeting.answers as well, or the run reports that no answer is left.
    const auto answered =
        RunProcess(Installed("bin/quorvex"),
                   {"run", Installed("share/quorvex/greeting.mac"), "--answers",
                    Installed("share/quorvex/greeting.answers"), "--project", work.Path() + "/hi"});
    EXPECT_EQ(answered.status, 0) << answered.err;
    EXPECT_THAT(answered.err, Not(HasSubstr("no answer left"))) << answered.err;
}

TEST_F(InstallTest, TheDesktopEntriesAndTheMacroTypePassTheDesktopsChecks) {
    for (const char* entry : {"quorvex.desktop", "tamblo.desktop"}) {
        const auto validated = RunProcess("/usr/bin/desktop-file-validate",
                                          {Installed(std::string("share/applications/") + entry)});
        EXPECT_EQ(validated.status, 0) << entry << validated.out << validated.err;
        // The validator can print warnings and still end with 0, so its silence is checked besides
        // its status.
        EXPECT_EQ(validated.out + validated.err, "") << entry;
    }
    // The editor opens macro files by their own type, which the database gives *.mac.
    EXPECT_THAT(classlib::ReadWholeFile(Installed("share/applications/tamblo.desktop")),
                HasSubstr("MimeType=text/x-quorvex-macro;\n"));
    // This writes globs2 into the installed tree from the XML under packages, so it has to run
    // before the file is read. If it fails, the test stops here.
    const auto database = RunProcess("/usr/bin/update-mime-database", {Installed("share/mime")});
    ASSERT_EQ(database.status, 0) << database.err;
    // A line of globs2 begins with a weight, as in 50:type:pattern. The match starts at the type
    // and leaves the weight open.
    EXPECT_THAT(classlib::ReadWholeFile(Installed("share/mime/globs2")),
                HasSubstr("text/x-quorvex-macro:*.mac\n"));
}

}  // namespace
