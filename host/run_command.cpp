// quorvex run: runs a macro as a script, headless, as the expert does after ZedoDir.
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>

#include "engine/zedodir.h"
#include "expert/package_module.h"
#include "host/arguments.h"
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

ParseResult ParseRunArguments(const Arguments& args, RunOptions& options) {
    const ArgumentGrammar grammar{"quorvex run",
                                  kRunUsage,
                                  "macro",
                                  {{"-D", true}, {"--answers", true}, {"--silent", false}}};
    auto onOption = [&options](std::string_view name,
                               const std::string& value) -> std::optional<std::string> {
        if (name == "--silent") {
            options.silent = true;
        } else if (name == "-D") {
            options.values.Add(value);
        } else {
            if (options.answersFile) return "--answers given twice";
            options.answersFile = value;
        }
        return std::nullopt;
    };
    return ParseArguments(args, grammar, onOption, options.macro);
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
    if (const ParseResult parsed = ParseRunArguments(args, options);
        parsed != ParseResult::Parsed) {
        return ExitStatusOf(parsed);
    }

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
