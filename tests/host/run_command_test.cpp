// quorvex run as a process: what it prints where, and how it ends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/process.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing_support::RunProcess;

// The exact standard output of a run of *BuiltIn: a title line, the text, the row of buttons, then
// the button taken after "> ". The report breaks its lines with a bare \n, although the macros in
// these tests use \r\n.
const char kWelcome[] =
    "=== Welcome to Quorvex! ===\n"
    "This is a simple script embedded as a resource inside the package.\n"
    "Just to show that it's working!\n"
    "[ OK ]\n"
    "> OK\n";

// The two conditions exclude each other, so one of the Result boxes appears whatever the first box
// stores in answer. A full run therefore shows two boxes and can use up two answers.
const char kQuestion[] =
    "--MessageBox=Proceed?,Question,MB_YESNO,answer\r\n"
    "%%ifeq answer IDYES\r\n"
    "--MessageBox=Going on,Result,MB_OK\r\n"
    "%%endif\r\n"
    "%%ifneq answer IDYES\r\n"
    "--MessageBox=Stopped,Result,MB_OK\r\n"
    "%%endif\r\n";

TEST(RunCommand, TheBuiltInMacroShowsTheWelcomeBox) {
    const auto result = RunProcess(QUORVEX_PATH, {"run", "*BuiltIn"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, kWelcome);
    EXPECT_EQ(result.err, "");
}

TEST(RunCommand, AnAnswersFileDrivesABoxIntoALaterCondition) {
    testing_support::TempDir dir;
    const std::string macro = dir.Write("question.mac", kQuestion);
    // One answer for two boxes: "No" goes to the first and the Result box finds none left, which
    // is noted on standard error. That stream is therefore not compared here.
    const auto no =
        RunProcess(QUORVEX_PATH, {"run", macro, "--answers", dir.Write("no.txt", "No\n")});
    EXPECT_EQ(no.status, 0);
    EXPECT_THAT(no.out, HasSubstr("[ Yes ] [ No ]\n> No\n=== Result ===\nStopped\n"));
    EXPECT_THAT(no.out, Not(HasSubstr("Going on")));

    // The answer is in lower case while the button reads Yes: an answer need not copy the button's
    // case.
    const auto yes =
        RunProcess(QUORVEX_PATH, {"run", macro, "--answers", dir.Write("yes.txt", "yes\n")});
    EXPECT_THAT(yes.out, HasSubstr("Going on"));
    EXPECT_THAT(yes.out, Not(HasSubstr("Stopped")));

    // Input that is no terminal is never waited on: the box takes its first button.
    const auto closed = RunProcess(QUORVEX_PATH, {"run", macro});
    EXPECT_THAT(closed.out, HasSubstr("> Yes\n"));
    EXPECT_THAT(closed.out, HasSubstr("Going on"));
}

TEST(RunCommand, ValuesComeFromDefinesAndErrorBoxesGoToStandardError) {
    testing_support::TempDir dir;
    // The fault stands on the macro's second line, which is where the ":2:" expected in the error
    // comes from. The box on the first line shows that the run did its work before it.
    const std::string macro = dir.Write("faulty.mac",
                                        "--MessageBox=Hello %who%,t,MB_OK\r\n"
                                        "--SetVal=broken\r\n");
    const auto loud = RunProcess(QUORVEX_PATH, {"run", macro, "-D", "who=World"});
    EXPECT_EQ(loud.status, 0);  // reported faults are part of a run that ran
    EXPECT_THAT(loud.out, HasSubstr("Hello World\n"));
    // Place, box title and box text, in that order: the file and line come first, then the title
    // "Error in ..." on the same line, then the text on a line of its own.
    EXPECT_EQ(loud.err, macro + ":2: Error in " + macro + "\nBad SetVal command\n");

    // The option stands before the macro's name here, so this also shows that options need not
    // follow it.
    const auto silent = RunProcess(QUORVEX_PATH, {"run", "--silent", macro, "-D", "who=World"});
    EXPECT_EQ(silent.status, 0);
    EXPECT_THAT(silent.out, HasSubstr("Hello World\n"));  // only the error boxes go quiet
    EXPECT_EQ(silent.err, "");
}

TEST(RunCommand, ARunThatCannotStartEndsWithStatusOne) {
    testing_support::TempDir dir;
    const auto missing = RunProcess(QUORVEX_PATH, {"run", dir.Path() + "/absent.mac"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_THAT(missing.err, HasSubstr("An exception occurred in the expert: EFOpenError: "));
    EXPECT_THAT(missing.err, HasSubstr("absent.mac"));
    // The first line break must be the last character, so there is exactly one. On empty text both
    // sides would be npos and the comparison would hold; the checks above rule that case out.
    EXPECT_EQ(missing.err.find('\n'), missing.err.size() - 1) << "one line: " << missing.err;

    const auto resource = RunProcess(QUORVEX_PATH, {"run", "*Missing"});
    EXPECT_EQ(resource.status, 1);
    EXPECT_THAT(resource.err, HasSubstr("EResNotFound: Resource Missing not found"));

    // The macro itself is good and would print the welcome box. The empty output below shows that
    // the answers file is read before the macro shows anything.
    const auto answers =
        RunProcess(QUORVEX_PATH, {"run", "*BuiltIn", "--answers", dir.Path() + "/none.txt"});
    EXPECT_EQ(answers.status, 1);
    EXPECT_THAT(answers.err, HasSubstr("none.txt"));
    EXPECT_EQ(answers.out, "");
}

TEST(RunCommand, TheGreetingSampleRunsOnItsAnswers) {
    const std::string samples = SAMPLES_DIR;
    const auto result = RunProcess(QUORVEX_PATH, {"run", samples + "/greeting.mac", "--answers",
                                                  samples + "/greeting.answers"});
    EXPECT_EQ(result.status, 0);
    // An answer to an input is reported with the name of its value, as "name = World", where a
    // message box reports just the button.
    EXPECT_THAT(result.out, HasSubstr("> name = World\n"));
    EXPECT_THAT(result.out, HasSubstr("Hello\nWorld!\n"));
    EXPECT_EQ(result.err, "");
}

// Three ways for standard output to fail: a device that is full, a descriptor that is closed, and
// a pipe whose reader has gone. The last must come back as a write error: a run ended by SIGPIPE
// could print no reason.
TEST(RunCommand, AReportThatCannotBeWrittenEndsTheRunWithStatusOne) {
    testing_support::TempDir dir;
    testing_support::ProcessSetup full;
    full.stdoutFile = "/dev/full";
    testing_support::ProcessSetup closed;
    closed.closedStdout = true;
    testing_support::ProcessSetup gone;
    gone.goneReader = true;
    // The rows refer to the setups above rather than copy them, so those must outlive the table.
    struct Row {
        const testing_support::ProcessSetup& setup;
        std::string reason;
    };
    const Row rows[] = {
        {full, "No space left on device"}, {closed, "Bad file descriptor"}, {gone, "Broken pipe"}};
    for (const Row& row : rows) {
        const auto result =
            RunProcess(QUORVEX_PATH, {"run", "*BuiltIn", "--project", dir.Path()}, row.setup);
        EXPECT_EQ(result.status, 1) << row.reason;
        EXPECT_EQ(result.err, "quorvex run: the report was lost: " + row.reason + "\n");
    }
}

// The project is saved whole whatever becomes of the report.
TEST(RunCommand, AProjectIsSavedWhenItsReportIsLost) {
    testing_support::TempDir dir;
    testing_support::ProcessSetup gone;
    gone.goneReader = true;
    const auto result = RunProcess(
        QUORVEX_PATH, {"run", SAMPLES_DIR "/application.mac", "--project", dir.Path()}, gone);
    EXPECT_EQ(result.status, 1);
    // The lost report is the sole complaint, so the status of 1 does not come from saving the
    // project.
    EXPECT_EQ(result.err, "quorvex run: the report was lost: Broken pipe\n");
    for (const char* file : {"Demo.qvproj", "Demo.cpp", "Main.dfm", "About.h"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(dir.Path() + "/" + file)) << file;
    }
}

// Memory enough for a run, but not for holding what follows a NUL or input that never ends: a
// run that tries fails at once instead of taking the machine's memory.
constexpr std::size_t kDataLimit = std::size_t{256} << 20;

TEST(RunCommand, ANulEndsTheMacroAndTheAnswers) {
    testing_support::TempDir dir;
    const std::string question = dir.Write("question.mac", kQuestion);
    testing_support::ProcessSetup setup;
    // The limit is 256 << 20, or 268,435,456 bytes, so reading /dev/zero to an end it does not
    // have would fail the run.
    setup.dataLimit = kDataLimit;
    // The first byte read is already a NUL, so the macro is empty: a run with nothing to do, which
    // succeeds in silence.
    const auto macro =
        RunProcess(QUORVEX_PATH, {"run", "/dev/zero", "--project", dir.Path()}, setup);
    EXPECT_EQ(macro.status, 0) << macro.err;
    EXPECT_EQ(macro.out, "");
    EXPECT_EQ(macro.err, "");

    // No answers at all: each box says that it took its first button.
    const auto answers = RunProcess(
        QUORVEX_PATH, {"run", question, "--answers", "/dev/zero", "--project", dir.Path()}, setup);
    EXPECT_EQ(answers.status, 0) << answers.err;
    EXPECT_THAT(answers.out, HasSubstr("> Yes\n=== Result ===\nGoing on\n[ OK ]\n> OK\n"));
    // One note for each box, naming it by its title. Taking Yes in the first leads to the IDYES
    // branch, so the second is the Result box, whose first button is OK.
    EXPECT_EQ(answers.err,
              "no answer left for the box \"Question\"; taking Yes\n"
              "no answer left for the box \"Result\"; taking OK\n");
}

TEST(RunCommand, EndlessInputEndsWithOneLineNamingIt) {
    testing_support::TempDir dir;
    const std::string question = dir.Write("question.mac", kQuestion);
    // err is just the beginning of the expected message, since what follows "out of memory after "
    // is not fixed.
    struct Row {
        std::vector<std::string> args;
        std::string err;
    };
    const Row rows[] = {
        {{"-"},
         "quorvex run: An exception occurred in the expert: EReadError: Cannot read file "
         "/dev/stdin: out of memory after "},
        {{question, "--answers", "-"},
         "quorvex run: answers file: Cannot read file /dev/stdin: out of memory after "},
    };
    testing_support::ProcessSetup setup;
    // The repeated text holds no NUL, so nothing ends the input early and the reader runs into the
    // memory limit.
    setup.stdinText = "y\n";  // as from yes
    setup.endlessStdin = true;
    setup.dataLimit = kDataLimit;
    for (const Row& row : rows) {
        std::vector<std::string> args = {"run", "--project", dir.Path()};
        args.insert(args.end(), row.args.begin(), row.args.end());
        const auto result = RunProcess(QUORVEX_PATH, args, setup);
        EXPECT_EQ(result.status, 1) << row.err;
        // Also empty when the endless input is the answers: they are read to their end before the
        // first box is shown.
        EXPECT_EQ(result.out, "");
        // Searching backwards from position 0 can match nowhere but at the start, so 0 means that
        // err begins with the expected text.
        EXPECT_EQ(result.err.rfind(row.err, 0), 0u) << result.err;
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
    }
}

TEST(RunCommand, AtATerminalTheQuestionsGoToItAndTheReportKeepsToTheBoxes) {
    // As "quorvex run question.mac > out.txt" typed at a terminal: the report goes elsewhere,
    // so the terminal shows each box with its question.
    testing_support::TempDir dir;
    const std::string question = dir.Write("question.mac", kQuestion);
    testing_support::ProcessSetup setup;
    setup.terminalStdin = true;
    // Three lines for two boxes: "maybe" is refused and the question is put again, "no" presses
    // No, and the empty line takes the default shown in brackets, OK.
    setup.stdinText = "maybe\nno\n\n";
    const auto result = RunProcess(QUORVEX_PATH, {"run", question, "--project", dir.Path()}, setup);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "=== Question ===\nProceed?\n[ Yes ] [ No ]\n> No\n"
              "=== Result ===\nStopped\n[ OK ]\n> OK\n");
    // The prompts end without a line break and the typed text is no part of this stream, so the
    // next message or box follows a prompt directly.
    EXPECT_EQ(result.err,
              "=== Question ===\nProceed?\n[ Yes ] [ No ]\n"
              "Press Yes No [Yes]: \"maybe\" is no button of this box; its buttons are Yes, No\n"
              "Press Yes No [Yes]: "
              "=== Result ===\nStopped\n[ OK ]\nPress OK [OK]: ");
}

TEST(RunCommand, CommandLineConventionsAsInExpand) {
    testing_support::TempDir dir;
    const std::string question = dir.Write("question.mac", kQuestion);
    const std::string keyed = dir.Write("keyed.mac", "--MessageBox=[%k%],t,MB_OK\r\n");
    // A name that looks like an option; the last row reaches it by putting "--" in front.
    dir.Write("-d.mac", "--MessageBox=file -d,t,MB_OK\r\n");
    struct Row {
        std::vector<std::string> args;
        std::string stdinText;
        std::string out;
    };
    const Row rows[] = {
        {{"-"}, "--MessageBox=from standard input,t,MB_OK\r\n", "from standard input\n"},
        {{question, "--answers", "-"}, "No\nOK\n", "> No\n=== Result ===\nStopped\n"},
        {{keyed, "-D", "k"}, "", "=== t ===\n[]\n"},  // the empty value
        {{"--", "-d.mac"}, "", "file -d\n"},
    };
    for (const Row& row : rows) {
        // --project comes before the row's own arguments because after the "--" of the last row it
        // would no longer be read as an option.
        std::vector<std::string> args = {"run", "--project", dir.Path()};
        args.insert(args.end(), row.args.begin(), row.args.end());
        testing_support::ProcessSetup setup;
        setup.stdinText = row.stdinText;
        // The last row names its macro without a folder, so the run has to start in the folder
        // that holds it.
        setup.folder = dir.Path();
        const auto result = RunProcess(QUORVEX_PATH, args, setup);
        EXPECT_EQ(result.status, 0) << row.args.back() << ": " << result.err;
        EXPECT_THAT(result.out, HasSubstr(row.out)) << row.args.back();
        EXPECT_EQ(result.err, "") << row.args.back();
    }
}

TEST(RunCommand, UsageErrorsEndWithStatusTwo) {
    // The first element spells out its type because the bare inner braces give the compiler
    // nothing to deduce one from. The cases are no macro, two macros, an unknown option, -D
    // without its value, standard input asked for twice, and an empty name.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"run"},
                                                 {"run", "a.mac", "b.mac"},
                                                 {"run", "--bogus", "a.mac"},
                                                 {"run", "a.mac", "-D"},
                                                 {"run", "-", "--answers", "-"},
                                                 {"run", ""}}) {
        const auto result = RunProcess(QUORVEX_PATH, args);
        // No a.mac is created for these runs, yet the status is 2 and not the 1 of a macro that
        // cannot be opened: the arguments are judged before a file is.
        EXPECT_EQ(result.status, 2) << args.back();
        EXPECT_TRUE(result.err.starts_with("quorvex run: ")) << result.err;
        EXPECT_TRUE(result.err.ends_with("\nTry 'quorvex run --help'.\n")) << result.err;
        // Two line breaks in total, one before the hint and one after it, so the complaint itself
        // takes a single line.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 2) << result.err;
    }
}

}  // namespace
