// quorvex run finds the package beside the program; without it, it says so and exits 1.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/process.h"

namespace {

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

}  // namespace
