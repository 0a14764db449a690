// What tamblo answers at the terminal, where it may have no display: help and version without a
// window, and one line that says how to run it when a window is wanted and cannot be shown.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/process.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

struct CommandCase {
    const char* name;
    std::vector<std::string> args;
    const char* platform;  // QT_QPA_PLATFORM, or nothing
    int status;
    std::string outStart;
    std::string errPart;
};

class CommandLineTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandLineTest, AnswersWithoutADisplay) {
    const CommandCase& c = GetParam();
    testing_support::ProcessSetup setup;
    setup.environment =
        testing_support::EnvironmentWithout({"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
    if (c.platform) setup.environment->push_back(std::string("QT_QPA_PLATFORM=") + c.platform);
    const auto result = testing_support::RunProcess(TAMBLO_PATH, c.args, setup);
    EXPECT_EQ(result.status, c.status);
    EXPECT_THAT(result.out, StartsWith(c.outStart));
    if (c.errPart.empty()) {
        EXPECT_EQ(result.err, "");
    } else {
        EXPECT_THAT(result.err, HasSubstr(c.errPart));
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tamblo, CommandLineTest,
    ::testing::Values(
        CommandCase{"Help",
                    {"--help"},
                    nullptr,
                    0,
                    "tamblo: the macro editor, with the keys, the macro and its live expansion "
                    "side by side.\n\nUsage: tamblo [MACROFILE | /new]\n",
                    ""},
        CommandCase{"Version", {"--version"}, nullptr, 0, "tamblo ", ""},
        CommandCase{"NoArgument", {}, nullptr, 2, "", "QT_QPA_PLATFORM=offscreen"},
        CommandCase{"AFile", {"demo.mac"}, nullptr, 2, "", "no display"},
        CommandCase{"ADesktopPlatformNeedsADisplayToo", {"/new"}, "xcb", 2, "", "no display"}),
    testing_support::CaseName());

}  // namespace
