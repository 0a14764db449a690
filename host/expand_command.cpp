// quorvex expand: the preprocessor alone, for trying a macro from the shell or a script.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <unordered_map>

#include "host/arguments.h"
#include "host/commands.h"
#include "host/keys_file.h"
#include "platform/vcl/exceptions.h"
#include "platform/vcl/streams.h"
#include "preprocessor/mac.h"

namespace host {

namespace {

const char kUsage[] =
    "usage: quorvex expand [-k KEYSFILE] [-D key=value]... MACROFILE|-\n"
    "Prints the expansion of MACROFILE (or of standard input for \"-\"), every line ending CR LF.\n"
    "  -k KEYSFILE    look keys up in KEYSFILE: the first line KEY=VALUE gives the value\n"
    "  -D key=value   give key a value ahead of the keys file; the last -D of a key wins;\n"
    "                 -D key alone gives it the empty value\n"
    "Faults show as inline \"<-\" markers in the output. A NUL byte ends the macro text.\n";

struct ExpandOptions {
    std::optional<std::string> keysFile;
    std::unordered_map<std::string, std::string> defines;
    std::string macroFile;
};

ParseResult ParseExpandArguments(const Arguments& args, ExpandOptions& options) {
    const ArgumentGrammar grammar{
        "quorvex expand", kUsage, "macro file", {{"-k", true}, {"-D", true}}};
    auto onOption = [&options](std::string_view name,
                               const std::string& value) -> std::optional<std::string> {
        if (name == "-k") {
            if (options.keysFile) return "-k given twice";
            options.keysFile = value;
            return std::nullopt;
        }
        const std::size_t eq = value.find('=');
        options.defines[value.substr(0, eq)] = eq == std::string::npos ? "" : value.substr(eq + 1);
        return std::nullopt;
    };
    return ParseArguments(args, grammar, onOption, options.macroFile);
}

}  // namespace

int ExpandCommand(const Arguments& args) {
    ExpandOptions options;
    if (const ParseResult parsed = ParseExpandArguments(args, options);
        parsed != ParseResult::Parsed) {
        return ExitStatusOf(parsed);
    }

    std::string naming = options.keysFile.value_or("");
    try {
        KeysFile keys;
        if (options.keysFile) keys = KeysFile(vcl::ReadWholeFile(*options.keysFile));

        naming = options.macroFile == "-" ? "standard input" : options.macroFile;
        std::unique_ptr<vcl::TStream> source;
        if (options.macroFile == "-") {
            source = std::make_unique<vcl::THandleStream>(STDIN_FILENO);
        } else {
            source = std::make_unique<vcl::TFileStream>(options.macroFile, vcl::fmOpenRead);
        }

        auto lookup = [&](const std::string& key, bool& found, std::string& value) {
            if (const auto it = options.defines.find(key); it != options.defines.end()) {
                value = it->second;
                found = true;
            } else {
                found = keys.Find(key, value);
            }
        };
        TMac mac(source.get(), lookup, nullptr);

        // Written as each line is delivered: memory stays bounded by the macro, not its output.
        static char outputBuffer[1 << 20];
        std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
        std::string line;
        while (mac.NextLine(line)) {
            line += "\r\n";
            if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size()) break;
        }
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::fprintf(stderr, "quorvex expand: cannot write the output: %s\n",
                         vcl::SystemErrorText(errno).c_str());
            return 1;
        }
        return 0;
    } catch (const vcl::Exception& e) {
        // File errors name their file already; a read of standard input does not.
        std::string message = e.Message();
        if (message.find(naming) == std::string::npos) message = naming + ": " + message;
        std::fprintf(stderr, "quorvex expand: %s\n", message.c_str());
        return 1;
    }
}

}  // namespace host
