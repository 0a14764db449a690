// The command-line shape the subcommands share: options, some taking a value, and one operand.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/commands.h"

namespace host {

struct OptionSpec {
    std::string_view name;
    bool takesValue;
};

struct ArgumentGrammar {
    std::string_view command;      // "quorvex expand", for messages
    std::string_view usage;        // printed by --help, and after a usage error
    std::string_view operandName;  // "macro file", for "no macro file"
    std::vector<OptionSpec> options;
};

// Called once per option met, with its value (empty for a flag); returns a usage error's
// message, or nothing when the option is accepted.
using OptionHandler =
    std::function<std::optional<std::string>(std::string_view name, const std::string& value)>;

enum class ParseResult { Parsed, HelpShown, UsageError };

// Parses args into the operand and calls onOption for each option; "-" alone is an operand,
// and so is every argument after "--". Prints the usage to standard output for --help, and for a
// usage error a message and where the usage is to be found to standard error.
ParseResult ParseArguments(const Arguments& args, const ArgumentGrammar& grammar,
                           const OptionHandler& onOption, std::string& operand);

// Prints message, and where the usage is to be found, to standard error, for a usage error that
// the command finds in arguments that parsed.
ParseResult UsageError(const ArgumentGrammar& grammar, const std::string& message);

// A -D value as its key and value: split at the first "=", a key alone giving the empty value.
std::pair<std::string, std::string> SplitDefine(std::string_view define);

// The file a file operand names: "-" is standard input.
std::string FileOperand(const std::string& operand);

// The exit status that ends a command whose arguments did not parse.
inline int ExitStatusOf(ParseResult result) {
    return result == ParseResult::HelpShown ? 0 : 2;
}

}  // namespace host
