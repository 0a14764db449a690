// quorvex run: the host as the IDE runs a macro as a script, headless, as the expert does after
// ZedoDir. The IDE opens the project of the run's folder, the package runs the macro against
// it, and the IDE saves what the run changed.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <optional>

#include "host/arguments.h"
#include "host/commands.h"
#include "host/package_path.h"
#include "host/project_folder.h"
#include "platform/classlib/exceptions.h"
#include "platform/classlib/streams.h"
#include "platform/classlib/strings.h"
#include "platform/ide/ide.h"
#include "platform/ide/library_experts.h"
#include "platform/ide/package_entry.h"
#include "platform/os/comparing_file_system.h"
#include "platform/os/disk_file_system.h"
#include "platform/os/dry_run_file_system.h"
#include "platform/os/file_system.h"
#include "platform/ui/console_ui.h"

namespace host {

const std::string_view kRunSynopsis =
    "quorvex run MACRO [--project DIR] [-D key=value]... [--silent] [--answers FILE]\n"
    "                  [--dry-run|-n] [--force]";

namespace {

const char kRunHelp[] =
    "Runs MACRO (a macro file, \"-\" for standard input, or *BuiltIn for the package's built-in\n"
    "macro) as a script.\n"
    "Message boxes and their answers are printed on standard output, error boxes on standard\n"
    "error, each under the macro line it came from (FILE:LINE: ). At the end the files the run\n"
    "wrote are listed on standard output, one a line, each after what the run made of it:\n"
    "create (there was no such file), overwrite (it differed), identical (the same bytes), or\n"
    "conflict (a file on disk that the project does not hold: the creation was refused).\n"
    "Questions at a terminal go to standard error, with each box when standard output goes\n"
    "elsewhere. Output that cannot be written ends the run with status 1. A NUL byte ends a\n"
    "macro or answers text.\n"
    "  --project DIR   the folder whose project the IDE opens before the run, if it holds\n"
    "                  one, and where new projects and units go (default: this folder)\n"
    "  -D key=value    a script value the run starts with; -D key alone gives the empty value\n"
    "  --silent        show no error boxes, as when Shift is held down\n"
    "  --answers FILE  answer boxes and the values dialog from FILE, one line each:\n"
    "                  a button (OK, Cancel, Yes, No) for a box, key=value lines ended by an\n"
    "                  empty line for the values dialog; a box the file has no line left for\n"
    "                  takes its first button and says so on standard error; FILE \"-\" is\n"
    "                  standard input. Without FILE the answers are asked at the terminal,\n"
    "                  or, when standard input is none, every box takes its first button and\n"
    "                  the values dialog keeps its values\n"
    "  -n, --dry-run   run the whole macro, boxes and questions as usual, and write nothing:\n"
    "                  the list says what a run would write\n"
    "  --force         let new units and projects replace files on disk that the project\n"
    "                  does not hold\n"
    "  --              ends the options: what follows is the macro, whatever it starts with\n";

struct RunOptions {
    std::string macro;
    classlib::TStringList values;
    bool silent = false;
    bool dryRun = false;
    bool force = false;
    std::optional<std::string> answersFile;
    std::optional<std::string> projectFolder;
};

ParseResult ParseRunArguments(const Arguments& args, RunOptions& options) {
    static const std::string usage = Synopsis("usage: ", kRunSynopsis) + "\n" + kRunHelp;
    const ArgumentGrammar grammar{"quorvex run",
                                  usage,
                                  "macro",
                                  {{"-D", true},
                                   {"--answers", true},
                                   {"--project", true},
                                   {"--silent", false},
                                   {"--dry-run", false},
                                   {"-n", false},
                                   {"--force", false}}};
    auto onOption = [&options](std::string_view name,
                               const std::string& value) -> std::optional<std::string> {
        if (name == "--silent") {
            options.silent = true;
        } else if (name == "--dry-run" || name == "-n") {
            options.dryRun = true;
        } else if (name == "--force") {
            options.force = true;
        } else if (name == "-D") {
            const auto [key, text] = SplitDefine(value);
            options.values.Add(key + "=" + text);
        } else {
            std::optional<std::string>& slot =
                name == "--answers" ? options.answersFile : options.projectFolder;
            if (slot) return std::string(name) + " given twice";
            slot = value;
        }
        return std::nullopt;
    };
    const ParseResult parsed = ParseArguments(args, grammar, onOption, options.macro);
    if (parsed != ParseResult::Parsed) return parsed;
    // No file and no resource has an empty name, and a fault of it could name no macro line.
    if (options.macro.empty()) return UsageError(grammar, "the macro name is empty");
    if (options.macro == "-" && options.answersFile == "-") {
        return UsageError(grammar, "standard input cannot give both the macro and the answers");
    }
    options.macro = FileOperand(options.macro);
    if (options.answersFile) options.answersFile = FileOperand(*options.answersFile);
    return parsed;
}

std::unique_ptr<ui::TConsoleAnswers> Answers(const std::optional<std::string>& answersFile) {
    if (answersFile) return ui::AnswersFromText(classlib::ReadTextFile(*answersFile), stderr);
    // The questions go to the terminal, so that a report sent elsewhere takes none of them; the
    // boxes are shown there too when the report does not go to the terminal.
    if (::isatty(STDIN_FILENO))
        return ui::AnswersFromTerminal(stdin, stderr, !::isatty(STDOUT_FILENO));
    return ui::NoAnswers();
}

// The last lines of the report: what the run made of each file it wrote, then the files its
// creations were refused for, each after a word in a column of its own.
void ReportWrites(ui::TConsoleUserInterface& report, const std::vector<os::TFileChange>& changes,
                  const std::vector<std::string>& refused) {
    auto line = [&report](std::string_view outcome, const std::string& path) {
        std::string text(outcome);
        text.resize(std::string_view("identical").size(), ' ');
        report.ReportLine(text + " " + path);
    };
    for (const os::TFileChange& change : changes) {
        line(os::WriteOutcomeName(change.Outcome), change.Path);
    }
    for (const std::string& path : refused) line("conflict", path);
}

// Runs the macro through the package; false when an exception ended the run, after saying so.
bool RunThroughPackage(const RunOptions& options, const ide::TPackageServices& services) {
    try {
        // Loaded only now, so that the other subcommands start without the package and the
        // window system it brings; registered as the window registers it.
        ide::TLibraryExperts experts(services);
        const os::TLoadedLibrary& package = experts.LoadPackage(PackagePath());
        auto run =
            reinterpret_cast<decltype(&QuorvexRunMacro)>(package.Symbol(kQuorvexRunMacroEntry));
        run(&services, options.macro.c_str(), &options.values);
        return true;
    } catch (const classlib::Exception& e) {
        std::fprintf(stderr, "quorvex run: An exception occurred in the expert: %s: %s\n",
                     e.ClassName(), e.Message().c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvex run: An exception occurred in the expert: %s\n", e.what());
    }
    return false;
}

// A standard stream the run was started without is held by /dev/null opened for reading: a
// file the run opens (a project's lock) never takes its number, and a write to it still fails.
void HoldClosedStandardStreams() {
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(stream, F_GETFD) >= 0 || errno != EBADF) continue;
        const int held = ::open("/dev/null", O_RDONLY);
        if (held >= 0 && held != stream) ::close(held);
    }
}

}  // namespace

int RunCommand(const Arguments& args) {
    // A report whose reader has gone is a report lost, not a run lost: the write fails and the
    // run goes on to save the project.
    std::signal(SIGPIPE, SIG_IGN);
    HoldClosedStandardStreams();
    RunOptions options;
    if (const ParseResult parsed = ParseRunArguments(args, options);
        parsed != ParseResult::Parsed) {
        return ExitStatusOf(parsed);
    }

    std::unique_ptr<ui::TConsoleAnswers> answers;
    try {
        answers = Answers(options.answersFile);
    } catch (const classlib::Exception& e) {
        std::fprintf(stderr, "quorvex run: answers file: %s\n", e.Message().c_str());
        return 1;
    }
    ui::TConsoleUserInterface userInterface(stdout, stderr, std::move(answers), options.silent);

    // A dry run goes through everything a run does, down to the file system, which keeps its
    // writes in memory over the disk; both tell what their writes made of the files on disk.
    os::TDryRunFileSystem dryRun(os::DiskFileSystem());
    os::TComparingFileSystem files(options.dryRun ? static_cast<os::TFileSystem&>(dryRun)
                                                  : os::DiskFileSystem());
    const std::string folder = options.projectFolder.value_or(".");
    std::unique_ptr<ide::TIde> ide;
    try {
        ide = OpenProjectFolder(folder, files);
    } catch (const classlib::Exception& e) {
        std::fprintf(stderr, "quorvex run: %s\n", e.Message().c_str());
        return 1;
    }
    ide->ReplaceUnheldFiles(options.force);

    const ide::TPackageServices services{ide.get(), &userInterface, &files};
    const bool ran = RunThroughPackage(options, services);
    // What the run made is kept, also when an exception ended it, as an IDE keeps the project
    // that is open.
    const std::vector<ide::TSaveFailure> failures = ide->SaveAll();
    ReportWrites(userInterface, files.Changes(), ide->RefusedFiles());
    for (const ide::TSaveFailure& failure : failures) {
        std::fprintf(stderr, "quorvex run: %s\n", failure.Message.c_str());
    }
    if (const int live = ide->LiveInterfaces(); live > 0) {
        std::fprintf(stderr, "quorvex run: %d interfaces of the IDE were never released\n", live);
    }
    if (const int error = userInterface.FinishReport()) {
        std::fprintf(stderr, "quorvex run: the report was lost: %s\n",
                     classlib::SystemErrorText(error).c_str());
        return 1;
    }
    return ran && failures.empty() ? 0 : 1;
}

}  // namespace host
