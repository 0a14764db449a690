// quorvex with no subcommand opens the IDE window; where there is no display to open it on, it
// says in one line how to run a macro without one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/process.h"

namespace {

using ::testing::HasSubstr;

// All three variables are taken out so that the test runs alike on a desktop and on a build
// machine. DISPLAY or WAYLAND_DISPLAY would give the window a place to open, and QT_QPA_PLATFORM
// could name a Qt platform that needs none, such as offscreen.
TEST(WindowCommand, WithoutADisplayItSaysHowToRunAMacroAndExitsTwo) {
    testing_support::ProcessSetup setup;
    setup.environment =
        testing_support::EnvironmentWithout({"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
    const auto result = testing_support::RunProcess(QUORVEX_PATH, {}, setup);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_THAT(result.err, HasSubstr("quorvex run MACRO"));
    // The first newline must also be the last character, so a second line or a missing newline
    // fails. Empty output would slip through, as npos equals 0 - 1, but the check above already
    // needs text.
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
}

// An unknown subcommand exits with 2 as well, so only the message shows that the folder was taken
// as a project for the window.
TEST(WindowCommand, AFolderAloneIsTheWindowOnItsProject) {
    testing_support::TempDir dir;
    testing_support::ProcessSetup setup;
    setup.environment =
        testing_support::EnvironmentWithout({"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
    const auto result = testing_support::RunProcess(QUORVEX_PATH, {dir.Path()}, setup);
    EXPECT_EQ(result.status, 2);
    EXPECT_THAT(result.err, HasSubstr("no display for the window"));
}

TEST(WindowCommand, APlatformThatNeedsADisplayNeedsOneToo) {
    testing_support::ProcessSetup setup;
    setup.environment =
        testing_support::EnvironmentWithout({"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
    // Added after the inherited value is removed, so the child sees a single setting. Qt's xcb
    // platform draws through an X server, and DISPLAY is gone.
    setup.environment->push_back("QT_QPA_PLATFORM=xcb");
    const auto result = testing_support::RunProcess(QUORVEX_PATH, {}, setup);
    EXPECT_EQ(result.status, 2);
    EXPECT_THAT(result.err, HasSubstr("no display"));
}

TEST(WindowCommand, HelpListsTheWindowBesideTheSubcommands) {
    const auto result = testing_support::RunProcess(QUORVEX_PATH, {"--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_THAT(result.out,
                HasSubstr("quorvex [DIR]          the IDE window, on the project in DIR"));
    EXPECT_THAT(result.out, HasSubstr("quorvex run MACRO"));
    EXPECT_THAT(result.out, HasSubstr("quorvex capture [-o MACRO] FORMFILE"));
    // The first line says what the program is.
    EXPECT_TRUE(result.out.starts_with("quorvex: the IDE of macros that make projects."))
        << result.out;
}

TEST(WindowCommand, AnUnknownSubcommandIsOneLineAndWhereTheUsageIs) {
    const auto result = testing_support::RunProcess(QUORVEX_PATH, {"bogus"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "quorvex: unknown subcommand 'bogus'\nTry 'quorvex --help'.\n");
}

}  // namespace
