// quorvex run: runs a macro as a script, headless, as the expert does after ZedoDir.
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>

#include "engine/zedodir.h"
#include "expert/package_module.h"
#include "host/commands.h"
#include "platform/ide/ide.h"
#include "platform/ui/console_ui.h"
#include "platform/vcl/exceptions.h"
#include "platform/vcl/streams.h"

namespace host {

namespace {

const char kRunUsage[] =
    "usage: quorvex run MACRO [-D key=value]... [--silent] [--answers FILE]\n"
    "Runs MACRO (a macro file, or *BuiltIn for the package's built-in macro) as a script.\n"
    "Message boxes are printed on standard output, error boxes on standard error.\n"
    "  -D key=value    a script value the run starts with\n"
    "  --silent        show no error boxes, as when Shift is held down\n"
    "  --answers FILE  answer boxes and the values dialog from FILE, one line each:\n"
    "                  a button (OK, Cancel, Yes, No) for a box, key=value lines ended by an\n"
    "                  empty line for the values dialog; without FILE the answers are asked\n"
    "                  at the terminal, or, when standard input is none, every box takes its\n"
    "                  first button and the values dialog keeps its values\n";

struct RunOptions {
    std::string macro;
    vcl::TStringList values;
    bool silent = false;
    std::optional<std::string> answersFile;
};

int RunUsageError(const std::string& message) {
    std::fprintf(stderr, "quorvex run: %s\n%s", message.c_str(), kRunUsage);
    return 2;
}

// Returns 0 when the arguments parsed, -1 after --help, or the exit status to end with.
int ParseRunArguments(const Arguments& args, RunOptions& options) {
    bool haveMacro = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kRunUsage, stdout);
            return -1;
        }
        if (arg == "--silent") {
            options.silent = true;
        } else if (arg == "-D" || arg == "--answers") {
            if (i + 1 == args.size()) return RunUsageError(arg + " needs an argument");
            const std::string& value = args[++i];
            if (arg == "-D") {
                options.values.Add(value);
            } else {
                if (options.answersFile) return RunUsageError("--answers given twice");
                options.answersFile = value;
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            return RunUsageError("unknown option " + arg);
        } else {
            if (haveMacro) return RunUsageError("more than one macro");
            options.macro = arg;
            haveMacro = true;
        }
    }
    if (!haveMacro) return RunUsageError("no macro");
    return 0;
}

std::unique_ptr<ui::TConsoleAnswers> Answers(const RunOptions& options) {
    if (options.answersFile) {
        return ui::AnswersFromText(vcl::ReadWholeFile(*options.answersFile), stderr);
    }
    if (::isatty(STDIN_FILENO)) return ui::AnswersFromTerminal(stdin, stdout);
    return ui::NoAnswers();
}

}  // namespace

int RunCommand(const Arguments& args) {
    RunOptions options;
    if (const int status = ParseRunArguments(args, options)) return status < 0 ? 0 : status;

    std::unique_ptr<ui::TConsoleAnswers> answers;
    try {
        answers = Answers(options);
    } catch (const vcl::Exception& e) {
        std::fprintf(stderr, "quorvex run: answers file: %s\n", e.Message().c_str());
        return 1;
    }
    ui::TConsoleUserInterface userInterface(stdout, stderr, std::move(answers), options.silent);
    ide::TIde ide;
    const TEngineHost engineHost{&userInterface, &ide, &PackageModule()};
    try {
        RunMacro(engineHost, options.macro, options.macro, &options.values);
    } catch (const vcl::Exception& e) {
        std::fprintf(stderr, "An exception occurred in the expert\n%s: %s\n", e.ClassName(),
                     e.Message().c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "An exception occurred in the expert\n%s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace host
