// An install into a fresh prefix runs from where it lies: the programs find their libraries
// and the package relative to themselves, and the sample macros lie beside the package, where
// the chooser lists them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/classlib/streams.h"
#include "support/process.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing_support::RunProcess;

class InstallTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        prefix_ = new testing_support::TempDir;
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
    for (const char* file :
         {"bin/quorvex", "bin/tamblo", "bin/tamblo.html", "lib/libquorvex_classlib.so",
          "lib/libquorvex_platform.so", "lib/libquorvex_platform_qt.so", "lib/libquorvex_window.so",
          "lib/quorvex/libQuorvex.so", "lib/quorvex/application.mac", "lib/quorvex/console.mac",
          "lib/quorvex/greeting.mac", "lib/quorvex/welcome.mac",
          "share/applications/quorvex.desktop", "share/applications/tamblo.desktop",
          "share/icons/hicolor/32x32/apps/quorvex.xpm",
          "share/icons/hicolor/32x32/apps/tamblo.png"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(Installed(file))) << file;
    }
    EXPECT_THAT(classlib::ReadWholeFile(Installed("share/applications/quorvex.desktop")),
                HasSubstr("Exec=\"" + Installed("bin/quorvex") + "\"\n"));
    EXPECT_THAT(classlib::ReadWholeFile(Installed("share/applications/tamblo.desktop")),
                HasSubstr("Exec=\"" + Installed("bin/tamblo") + "\" %f\n"));
}

TEST_F(InstallTest, TheInstalledProgramsNameNoFolderOfTheBuild) {
    for (const char* file : {"bin/quorvex", "bin/tamblo", "lib/libquorvex_platform_qt.so",
                             "lib/libquorvex_window.so", "lib/quorvex/libQuorvex.so"}) {
        const auto dynamic = RunProcess("/usr/bin/readelf", {"-d", Installed(file)});
        ASSERT_EQ(dynamic.status, 0) << file;
        EXPECT_THAT(dynamic.out, Not(HasSubstr(BUILD_DIR))) << file;
        EXPECT_THAT(dynamic.out, HasSubstr("$ORIGIN")) << file;
    }
}

TEST_F(InstallTest, RunsTheBuiltInMacroAndFindsTheSamplesBesideThePackage) {
    const auto builtIn = RunProcess(Installed("bin/quorvex"), {"run", "*BuiltIn"});
    EXPECT_EQ(builtIn.status, 0) << builtIn.err;
    EXPECT_THAT(builtIn.out, HasSubstr("=== Welcome to Quorvex! ==="));

    // The folder of the package, which the chooser lists, is where the samples went.
    testing_support::TempDir work;
    const std::string where = work.Write("where.mac", "--MessageBox=%xExpertPath%,Where,MB_OK\r\n");
    const auto run = RunProcess(Installed("bin/quorvex"), {"run", where, "--project", work.Path()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr(Installed("lib/quorvex") + "\n"));

    const auto sample = RunProcess(
        Installed("bin/quorvex"),
        {"run", Installed("lib/quorvex/console.mac"), "--project", work.Path() + "/hello"});
    EXPECT_EQ(sample.status, 0) << sample.err;
    EXPECT_TRUE(std::filesystem::exists(work.Path() + "/hello/Hello.cpp"));
}

}  // namespace
