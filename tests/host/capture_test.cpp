// quorvex capture: a form the IDE saved, made into a macro that, run into an empty folder, makes
// the same form file byte for byte, and the same unit and header; under other names too.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/classlib/streams.h"
#include "sample_project.h"
#include "support/case_name.h"
#include "support/process.h"

namespace {

using ::testing::HasSubstr;
using testing_support::RunProcess;

using host_testing::RunSample;

// The command-line program runs in child processes: one makes a project from a macro, one captures
// a form file of it as a new macro, and another runs that macro into a second folder. The
// resulting files are then compared whole or searched for expected lines. Each step feeds the next
// through files in a temporary folder, so the early steps are mostly asserted and stop the test at
// the first failure. Bad input is judged by exit status, error text and the absence of output.
std::string Read(const std::string& path) {
    return classlib::ReadWholeFile(path);
}

struct CaptureCase {
    const char* name;
    // The ending decides which: "dialog.mac" is looked up among the samples, while other text is
    // written to source.mac in the temporary folder first.
    std::string macro;  // a sample's file name, or the text of a macro
    const char* unit;   // the unit whose form is captured
};

// GoogleTest uses this to print the parameter; without it a failing case would be shown as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const CaptureCase& c) {
    return out << c.name;
}

class CaptureRoundTrip : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(CaptureRoundTrip, TheCapturedMacroMakesTheSameFiles) {
    const CaptureCase& c = GetParam();
    testing_support::TempDir dir;
    const std::string made = dir.Path() + "/made";
    const std::string again = dir.Path() + "/again";
    const std::string macro =
        c.macro.ends_with(".mac") ? SAMPLES_DIR "/" + c.macro : dir.Write("source.mac", c.macro);
    const auto run = RunProcess(QUORVEX_PATH, {"run", macro, "--project", made});
    ASSERT_EQ(run.status, 0) << run.err;
    // A status of 0 can still come with a message, so the error output has to be empty as well.
    ASSERT_EQ(run.err, "");

    const std::string captured = dir.Path() + "/captured/" + c.unit + ".mac";
    // Created beforehand, so the capture can write straight into it. Keeping the macro outside
    // both project folders leaves them to hold just what the runs made.
    std::filesystem::create_directory(dir.Path() + "/captured");
    const auto capture =
        RunProcess(QUORVEX_PATH, {"capture", "-o", captured, made + "/" + c.unit + ".dfm"});
    ASSERT_EQ(capture.status, 0) << capture.err;
    EXPECT_EQ(capture.err, "");

    // No names are given, so the captured macro falls back on those of the form it came from, and
    // both folders hold files of the same name.
    const auto rerun = RunProcess(QUORVEX_PATH, {"run", captured, "--project", again});
    ASSERT_EQ(rerun.status, 0) << rerun.err;
    EXPECT_EQ(rerun.err, "");
    // For the unit Main this compares Main.dfm, Main.cpp and Main.h. Other files of the project
    // are not compared, since only one form was captured.
    for (const char* suffix : {".dfm", ".cpp", ".h"}) {
        const std::string file = std::string(c.unit) + suffix;
        EXPECT_EQ(Read(again + "/" + file), Read(made + "/" + file)) << file;
    }
}

// The application sample appears twice so that two forms of one project are each captured. In the
// last case the doubled backslash puts a backslash and an n into the macro text, whereas "\r\n"
// really ends a line.
INSTANTIATE_TEST_SUITE_P(
    Forms, CaptureRoundTrip,
    ::testing::Values(CaptureCase{"ApplicationMain", "application.mac", "Main"},
                      CaptureCase{"ApplicationAbout", "application.mac", "About"},
                      CaptureCase{"Dialog", "dialog.mac", "Dialog"},
                      CaptureCase{"Gallery", "gallery.mac", "Main"},
                      // Text a script line would lose or misread: outer spaces, quotes, percent
                      // signs, a page whose caption was cleared, a page control showing no page.
                      CaptureCase{"AwkwardText",
                                  "--CreateForm=Form,Odd,Odd,,bF+,cmAddToProject\r\n"
                                  "Caption=\"  50%%% \"off\"  \"\r\n"
                                  "--CreateComponent=TMemo,,8,8,100,50\r\n"
                                  "Lines=\" first\\nlast \"\r\n"
                                  "--CreateComponent=TPageControl,,8,80,200,100\r\n"
                                  ":New &Page\r\n"
                                  "--FindComponent (TabSheet1)\r\n"
                                  "Caption=\r\n"
                                  "--FindComponent (PageControl1)\r\n"
                                  "ActivePage=\r\n",
                                  "Odd"}),
    testing_support::CaseName());

TEST(Capture, TheMacroMakesTheFormAgainUnderOtherNames) {
    testing_support::TempDir dir;
    const std::string made = dir.Path() + "/made";
    ASSERT_EQ(RunSample("dialog.mac", made).status, 0);
    const std::string captured = dir.Path() + "/Dialog.mac";
    ASSERT_EQ(RunProcess(QUORVEX_PATH, {"capture", "-o", captured, made + "/Dialog.dfm"}).status,
              0);
    const std::string again = dir.Path() + "/again";
    // The two names are set separately: nForm gives the object Options and its class TOptions,
    // nUnit gives the file names, the include line and the header guard.
    const auto rerun = RunProcess(QUORVEX_PATH, {"run", captured, "--project", again, "-D",
                                                 "nForm=Options", "-D", "nUnit=OptionsUnit"});
    ASSERT_EQ(rerun.status, 0) << rerun.err;
    const std::string form = Read(again + "/OptionsUnit.dfm");
    EXPECT_THAT(form, HasSubstr("object Options: TOptions\r\n"));
    // Only the form is renamed. The button keeps its name, while its click handler below moves to
    // the new class.
    EXPECT_THAT(form, HasSubstr("    object btnOk: TButton\r\n"));
    EXPECT_THAT(Read(again + "/OptionsUnit.h"), HasSubstr("class TOptions : public TForm\r\n"));
    EXPECT_THAT(Read(again + "/OptionsUnit.h"), HasSubstr("#ifndef OptionsUnitH\r\n"));
    const std::string unit = Read(again + "/OptionsUnit.cpp");
    EXPECT_THAT(unit, HasSubstr("#include \"OptionsUnit.h\"\r\n"));
    EXPECT_THAT(unit, HasSubstr("TOptions *Options;\r\n"));
    EXPECT_THAT(unit, HasSubstr("void __fastcall TOptions::btnOkClick(TObject *Sender)\r\n"));
}

TEST(Capture, AProjectThatCannotBeReadIsSaidAndTheHeaderGivesTheAncestor) {
    testing_support::TempDir dir;
    const std::string made = dir.Path() + "/made";
    ASSERT_EQ(RunSample("application.mac", made).status, 0);
    // Another unit of the project gone: the project no longer loads.
    std::filesystem::remove(made + "/About.cpp");
    const std::string captured = dir.Path() + "/Main.mac";
    const auto capture = RunProcess(QUORVEX_PATH, {"capture", "-o", captured, made + "/Main.dfm"});
    // An unreadable project is a warning: the message goes to the error output, yet the macro is
    // written and the status stays 0.
    EXPECT_EQ(capture.status, 0) << capture.err;
    EXPECT_THAT(capture.err, HasSubstr(made + "/Demo.qvproj cannot be read"));
    const std::string again = dir.Path() + "/again";
    ASSERT_EQ(RunProcess(QUORVEX_PATH, {"run", captured, "--project", again}).status, 0);
    // Equal headers show that the ancestor class was recovered although the project could not
    // supply it.
    EXPECT_EQ(Read(again + "/Main.h"), Read(made + "/Main.h"));
}

TEST(Capture, WhatCannotBeCapturedIsSaidAndNothingIsWritten) {
    testing_support::TempDir dir;
    const std::string made = dir.Path() + "/made";
    ASSERT_EQ(RunSample("gallery.mac", made).status, 0);
    struct {
        // The form files are written while this table is built, so they exist before the first
        // command runs. Status 1 stands for a form that cannot be captured, 2 for a command line
        // lacking its form file.
        std::vector<std::string> args;
        int status;
        const char* says;
    } const cases[] = {
        // A picture needs a file to be loaded from.
        {{"capture", made + "/Main.dfm"}, 1, "holds pictures: give -o MACRO"},
        {{"capture", dir.Path() + "/missing.dfm"}, 1, "missing.dfm"},
        {{"capture", dir.Write("broken.dfm", "object A: TForm\r\n  Caption = \r\n")},
         1,
         "broken.dfm"},
        // Text with a line break: no script line holds one.
        {{"capture", "-o", dir.Path() + "/out.mac",
          dir.Write("lines.dfm", "object A: TA\r\n  Caption = 'one'#13#10'two'\r\nend\r\n")},
         1,
         "A.Caption holds a line break"},
        {{"capture"}, 2, "no form file"},
    };
    for (const auto& c : cases) {
        const auto capture = RunProcess(QUORVEX_PATH, c.args);
        EXPECT_EQ(capture.status, c.status) << c.says;
        EXPECT_THAT(capture.err, HasSubstr(c.says));
        // One case alone names an output file. Nothing may reach standard output in any case, and
        // the check after the loop covers that file.
        EXPECT_EQ(capture.out, "") << c.says;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/out.mac"));
}

}  // namespace
