// quorvex run finds the package relative to the program; without it, it says so and exits 1. A
// headless run loads the package but none of the window system: that comes only with a window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "support/process.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(PackageLoading, ProgramWithoutItsPackageExitsOneNamingIt) {
    testing_support::TempDir dir;
    const std::filesystem::path program = std::filesystem::path(dir.Path()) / "bin" / "quorvex";
    std::filesystem::create_directories(program.parent_path());
    std::filesystem::copy_file(QUORVEX_PATH, program);

    const auto result = testing_support::RunProcess(program.string(), {"run", "*BuiltIn"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("Cannot load"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("libQuorvex.so"), std::string::npos) << result.err;

    // The preprocessor alone needs no package.
    const auto expand = testing_support::RunProcess(program.string(), {"expand", "-"}, "x\n");
    EXPECT_EQ(expand.status, 0);
    EXPECT_EQ(expand.out, "x\r\n\r\n");
}

// The loader names each library it opens when asked to; a run that opens a Qt library, or the
// chooser's module that brings them, pays for a window it never shows.
TEST(PackageLoading, AHeadlessRunLoadsThePackageAndNoQt) {
    testing_support::TempDir dir;
    testing_support::ProcessSetup setup;
    setup.environment = testing_support::EnvironmentWithout({"LD_DEBUG", "LD_DEBUG_OUTPUT"});
    setup.environment->push_back("LD_DEBUG=files");
    const auto run = testing_support::RunProcess(
        QUORVEX_PATH, {"run", "*BuiltIn", "--project", dir.Path()}, setup);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("=== Welcome to Quorvex! ==="));
    // The loader's word for each library it maps, one a line.
    std::string loaded;
    std::istringstream lines(run.err);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("generating link map") != std::string::npos) loaded += line + "\n";
    }
    EXPECT_THAT(loaded, HasSubstr("/libQuorvex.so"));
    EXPECT_THAT(loaded, Not(HasSubstr("libQt6")));
    EXPECT_THAT(loaded, Not(HasSubstr("libquorvex_chooser")));
    EXPECT_THAT(loaded, Not(HasSubstr("libquorvex_platform_qt")));
}

}  // namespace
