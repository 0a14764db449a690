// quorvex expand: the preprocessor alone, for trying a macro from the shell or a script.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <unordered_map>

#include "host/arguments.h"
#include "host/commands.h"
#include "platform/os/bus_error.h"
#include "platform/vcl/exceptions.h"
#include "platform/vcl/mapped_file.h"
#include "platform/vcl/streams.h"
#include "preprocessor/keytable.h"
#include "preprocessor/mac.h"

namespace host {

namespace {

const char kUsage[] =
    "usage: quorvex expand [-k KEYSFILE] [-D key=value]... MACROFILE|-\n"
    "Prints the expansion of MACROFILE (or of standard input for \"-\"), every line ending CR LF.\n"
    "  -k KEYSFILE    look keys up in KEYSFILE: the first line KEY=VALUE gives the value\n"
    "  -D key=value   give key a value ahead of the keys file; the last -D of a key wins;\n"
    "                 -D key alone gives it the empty value\n"
    "  --             ends the options: what follows is the macro file, whatever it starts with\n"
    "Faults show as inline \"<-\" markers in the output. A NUL byte ends a macro or keys text.\n";

struct ExpandOptions {
    std::optional<std::string> keysFile;
    std::unordered_map<std::string, std::string> defines;  // the last -D of a key wins
    std::string macroFile;
};

// Output is gathered into blocks of about this size and written with one call each.
constexpr std::size_t kOutputBlock = 1 << 20;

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
        auto [key, text] = SplitDefine(value);
        options.defines[key] = std::move(text);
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
        TKeyTable keys;
        if (options.keysFile) keys.Assign(vcl::ReadTextFile(*options.keysFile));

        naming = options.macroFile == "-" ? "standard input" : options.macroFile;
        std::unique_ptr<vcl::TStream> source;
        if (options.macroFile == "-") {
            source = std::make_unique<vcl::THandleStream>(STDIN_FILENO);
        } else {
            source = std::make_unique<vcl::TMappedFileStream>(options.macroFile);
            os::ExitOnBusError("quorvex expand: " + options.macroFile +
                               ": the file was shortened while it was being read");
        }
        TMac mac(
            source.get(),
            [&](const std::string& key, bool& found, std::string& value) {
                if (const auto it = options.defines.find(key); it != options.defines.end()) {
                    found = true;
                    value = it->second;
                } else {
                    keys.Find(key, found, value);
                }
            },
            nullptr);

        // Written as lines are delivered: memory stays bounded by the macro, not its output.
        vcl::THandleStream output(STDOUT_FILENO);
        std::string block;
        block.reserve(kOutputBlock + (64 << 10));
        std::string line;
        bool more = true;
        while (more) {
            more = mac.NextLine(line);
            if (more) {
                block.append(line).append("\r\n", 2);
            }
            if (block.size() >= kOutputBlock || (!more && !block.empty())) {
                if (output.Write(block.data(), block.size()) != block.size()) {
                    std::fprintf(stderr, "quorvex expand: cannot write the output: %s\n",
                                 vcl::SystemErrorText(errno).c_str());
                    return 1;
                }
                block.clear();
            }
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
