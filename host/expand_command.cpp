// quorvex expand: the preprocessor alone, for trying a macro from the shell or a script.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "host/arguments.h"
#include "host/commands.h"
#include "platform/classlib/exceptions.h"
#include "platform/classlib/mapped_file.h"
#include "platform/classlib/streams.h"
#include "platform/os/bus_error.h"
#include "platform/os/disk_file_system.h"
#include "preprocessor/keytable.h"
#include "preprocessor/mac.h"

namespace host {

const std::string_view kExpandSynopsis =
    "quorvex expand [-k KEYSFILE] [-D key=value]... [--strict] [-o FILE] MACROFILE|-";

namespace {

const char kExpandHelp[] =
    "Prints the expansion of MACROFILE (or of standard input for \"-\"), every line ending CR LF.\n"
    "  -k KEYSFILE    look keys up in KEYSFILE: the first line KEY=VALUE gives the value\n"
    "  -D key=value   give key a value ahead of the keys file; the last -D of a key wins;\n"
    "                 -D key alone gives it the empty value\n"
    "  --strict       also print each marker and each undefined key on standard error, as\n"
    "                 FILE:LINE: and the fault, and end with status 3 when there was any\n"
    "  -o FILE        write the expansion to FILE instead, whole or not at all: a file that\n"
    "                 cannot be written whole is left as it was\n"
    "  --             ends the options: what follows is the macro file, whatever it starts with\n"
    "Faults show as inline \"<-\" markers in the output. A NUL byte ends a macro or keys text.\n";

// The exit status of an expansion that ran and met faults, under --strict.
constexpr int kFaultsMet = 3;

struct ExpandOptions {
    std::optional<std::string> keysFile;
    std::vector<std::pair<std::string, std::string>> defines;  // as given: the last of a key wins
    std::string macroFile;
    std::optional<std::string> outputFile;
    bool strict = false;
};

// --strict: each fault the expansion meets, on standard error under the macro line it came
// from, as compilers print theirs.
class TStrictReport {
  public:
    explicit TStrictReport(std::string macroFile) : macroFile_(std::move(macroFile)) {}

    // The preprocessor whose line the faults are told with; set before its first line.
    void Watch(const TMac& mac) { mac_ = &mac; }
    TMacErrorEvent ErrorEvent() {
        return [this](const std::string& message) { Fault(message); };
    }
    TMacMarkerEvent MarkerEvent() {
        return [this](std::string_view marker) { Fault(marker); };
    }
    int Faults() const { return faults_; }

  private:
    void Fault(std::string_view fault) {
        ++faults_;
        std::fprintf(stderr, "%s:%d: %.*s\n", macroFile_.c_str(), mac_->ScanLine(),
                     static_cast<int>(fault.size()), fault.data());
    }

    std::string macroFile_;
    const TMac* mac_ = nullptr;
    int faults_ = 0;
};

// Output is gathered into blocks of about this size and written with one call each.
constexpr std::size_t kOutputBlock = 1 << 20;
// Room past a block for the line that fills it, so that a block of usual lines never regrows.
constexpr std::size_t kOutputSlack = 64 << 10;

ParseResult ParseExpandArguments(const Arguments& args, ExpandOptions& options) {
    static const std::string usage = Synopsis("usage: ", kExpandSynopsis) + "\n" + kExpandHelp;
    const ArgumentGrammar grammar{"quorvex expand",
                                  usage,
                                  "macro file",
                                  {{"-k", true}, {"-D", true}, {"-o", true}, {"--strict", false}}};
    auto onOption = [&options](std::string_view name,
                               const std::string& value) -> std::optional<std::string> {
        if (name == "--strict") {
            options.strict = true;
        } else if (name == "-D") {
            options.defines.push_back(SplitDefine(value));
        } else {
            std::optional<std::string>& slot = name == "-k" ? options.keysFile : options.outputFile;
            if (slot) return std::string(name) + " given twice";
            slot = value;
        }
        return std::nullopt;
    };
    return ParseArguments(args, grammar, onOption, options.macroFile);
}

// Writes the lines to standard output as they are delivered, so that memory stays bounded by
// the macro, not its output. False, after saying so, when the output cannot be written.
bool WriteAsDelivered(TMac& mac) {
    classlib::THandleStream output(STDOUT_FILENO);
    std::string block;
    block.reserve(kOutputBlock + kOutputSlack);
    bool more = true;
    while (more) {
        more = mac.AppendLines(block, kOutputBlock);
        if (block.empty()) continue;
        if (output.Write(block.data(), block.size()) != block.size()) {
            std::fprintf(stderr, "quorvex expand: cannot write the output: %s\n",
                         classlib::SystemErrorText(errno).c_str());
            return false;
        }
        block.clear();
    }
    return true;
}

// Writes the whole expansion to path once it is all made: a failed write leaves the file that
// was there. False, after saying so, when it cannot be written.
bool WriteWhole(TMac& mac, os::TFileSystem& files, const std::string& path) {
    std::string expansion;
    mac.AppendLines(expansion, std::string::npos);
    try {
        files.WriteFile(path, expansion);
        return true;
    } catch (const classlib::Exception& e) {
        std::fprintf(stderr, "quorvex expand: %s\n", e.Message().c_str());
        return false;
    }
}

}  // namespace

int ExpandCommand(const Arguments& args) {
    return ExpandCommand(args, os::DiskFileSystem());
}

int ExpandCommand(const Arguments& args, os::TFileSystem& files) {
    ExpandOptions options;
    if (const ParseResult parsed = ParseExpandArguments(args, options);
        parsed != ParseResult::Parsed) {
        return ExitStatusOf(parsed);
    }

    std::string naming = options.keysFile.value_or("");
    try {
        TKeyTable keys;
        if (options.keysFile) keys.Assign(classlib::ReadTextFile(*options.keysFile));
        for (const auto& [key, value] : options.defines) keys.Define(key, value);

        naming = options.macroFile == "-" ? "standard input" : options.macroFile;
        std::unique_ptr<classlib::TStream> source;
        if (options.macroFile == "-") {
            source = std::make_unique<classlib::THandleStream>(STDIN_FILENO);
        } else {
            source = std::make_unique<classlib::TMappedFileStream>(options.macroFile);
            os::ExitOnBusError("quorvex expand: " + options.macroFile +
                               ": the file was shortened while it was being read");
        }
        // Without --strict no handler is given, so that faults show only as the markers.
        TStrictReport report(FileOperand(options.macroFile));
        TMac mac(
            source.get(),
            [&keys](const std::string& key, bool& found, std::string& value) {
                keys.Find(key, found, value);
            },
            options.strict ? report.ErrorEvent() : nullptr,
            options.strict ? report.MarkerEvent() : nullptr);
        report.Watch(mac);

        const bool written = options.outputFile ? WriteWhole(mac, files, *options.outputFile)
                                                : WriteAsDelivered(mac);
        if (!written) return 1;
        return report.Faults() > 0 ? kFaultsMet : 0;
    } catch (const classlib::Exception& e) {
        // File errors name their file already; a read of standard input does not.
        std::string message = e.Message();
        if (message.find(naming) == std::string::npos) message = naming + ": " + message;
        std::fprintf(stderr, "quorvex expand: %s\n", message.c_str());
        return 1;
    }
}

}  // namespace host
