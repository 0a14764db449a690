// quorvex expand: the preprocessor alone, for trying a macro from the shell or a script.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <unordered_map>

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

int UsageError(const std::string& message) {
    std::fprintf(stderr, "quorvex expand: %s\n%s", message.c_str(), kUsage);
    return 2;
}

// Returns 0 when the arguments parsed, or the exit status to end with.
int ParseArguments(const Arguments& args, ExpandOptions& options) {
    bool haveMacro = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return -1;
        }
        if (arg == "-k" || arg == "-D") {
            if (i + 1 == args.size()) return UsageError(arg + " needs an argument");
            const std::string& value = args[++i];
            if (arg == "-k") {
                if (options.keysFile) return UsageError("-k given twice");
                options.keysFile = value;
            } else {
                const std::size_t eq = value.find('=');
                const std::string key = value.substr(0, eq);
                options.defines[key] = eq == std::string::npos ? "" : value.substr(eq + 1);
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            return UsageError("unknown option " + arg);
        } else {
            if (haveMacro) return UsageError("more than one macro file");
            options.macroFile = arg;
            haveMacro = true;
        }
    }
    if (!haveMacro) return UsageError("no macro file");
    return 0;
}

}  // namespace

int ExpandCommand(const Arguments& args) {
    ExpandOptions options;
    if (const int status = ParseArguments(args, options)) return status < 0 ? 0 : status;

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
