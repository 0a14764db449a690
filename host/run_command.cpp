// quorvex run: runs a macro as a script, headless, as the expert does after ZedoDir.
#include <cstdio>
#include <optional>
#include <vector>

#include "expert/headless_run.h"
#include "host/arguments.h"
#include "host/commands.h"
#include "platform/os/loaded_library.h"
#include "platform/vcl/exceptions.h"
#include "platform/vcl/strings.h"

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

}  // namespace

int RunCommand(const Arguments& args) {
    RunOptions options;
    if (const ParseResult parsed = ParseRunArguments(args, options);
        parsed != ParseResult::Parsed) {
        return ExitStatusOf(parsed);
    }

    std::vector<const char*> values;
    for (int i = 0; i < options.values.Count(); ++i)
        values.push_back(options.values.Strings(i).c_str());
    const QuorvexHeadlessRequest request{
        options.macro.c_str(), values.data(), static_cast<int>(values.size()), options.silent,
        options.answersFile ? options.answersFile->c_str() : nullptr};
    try {
        // Loaded only now, so that the other subcommands start without the package and the
        // window system it brings.
        const os::TLoadedLibrary package(os::ProgramFolder() + "/" + QUORVEX_PACKAGE_PATH);
        auto run = reinterpret_cast<decltype(&QuorvexHeadlessRun)>(
            package.Symbol(kQuorvexHeadlessRunEntry));
        return run(&request);
    } catch (const vcl::Exception& e) {
        std::fprintf(stderr, "quorvex run: %s\n", e.Message().c_str());
        return 1;
    }
}

}  // namespace host
