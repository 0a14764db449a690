// quorvex: the host program. Opens the IDE window, or runs one subcommand named by its first
// argument.
#include <cstdio>
#include <filesystem>
#include <string>

#include "host/commands.h"

namespace {

struct Subcommand {
    const char* name;
    // ExpandCommand has two overloads; this type picks the one that takes the arguments alone.
    int (*run)(const host::Arguments& args);
    // Bound to the constant in the subcommand's own source file, so the text is read when the
    // usage is printed, not copied into the table.
    const std::string_view& synopsis;
};

const Subcommand kSubcommands[] = {
    {"run", host::RunCommand, host::kRunSynopsis},
    {"expand", host::ExpandCommand, host::kExpandSynopsis},
    {"capture", host::CaptureCommand, host::kCaptureSynopsis},
};

void PrintUsage(std::FILE* out) {
    std::fputs(
        "quorvex: the IDE of macros that make projects. Run a macro as a script of IDE\n"
        "commands, expand one, make a form into one, or open the IDE window.\n",
        out);
    std::fputs("usage:\n  quorvex [DIR]          the IDE window, on the project in DIR\n", out);
    for (const Subcommand& sub : kSubcommands) {
        std::fprintf(out, "%s\n", host::Synopsis("  ", sub.synopsis).c_str());
    }
    std::fputs("  quorvex SUBCOMMAND --help\n", out);
    std::fputs("  quorvex --version\n", out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return host::WindowCommand(argc, argv, ".");
    const std::string name = argv[1];
    if (name == "--help" || name == "-h") {
        PrintUsage(stdout);
        return 0;
    }
    if (name == "--version") {
        std::puts("quorvex " QUORVEX_VERSION);
        return 0;
    }
    // Subcommands are matched before folders, so a folder named run has to be given as ./run.
    for (const Subcommand& sub : kSubcommands) {
        // Drops the program's and the subcommand's names: quorvex expand -k K M passes on -k, K
        // and M.
        if (name == sub.name) return sub.run(host::Arguments(argv + 2, argv + argc));
    }
    // A folder alone is the window on its project.
    if (std::error_code error; argc == 2 && std::filesystem::is_directory(name, error)) {
        return host::WindowCommand(argc, argv, name);
    }
    // Also reached by a folder followed by more arguments, and by a path that cannot be examined,
    // as is_directory with an error_code returns false rather than throwing.
    std::fprintf(stderr, "quorvex: unknown subcommand '%s'\nTry 'quorvex --help'.\n", name.c_str());
    return 2;
}
