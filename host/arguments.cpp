/*
 * Walks a command's arguments once from left to right, checks options against the command's
 * grammar, passes each to the command's handler and keeps the one operand. The first fault ends
 * the walk through UsageError, so options before it have already reached the handler.
 */
#include "host/arguments.h"

#include <algorithm>
#include <cstdio>

namespace host {

std::string Synopsis(std::string_view lead, std::string_view synopsis) {
    std::string text(lead);
    for (const char c : synopsis) {
        text += c;
        // Indents continuation lines to stand under the first: a lead of 7 characters puts 7
        // spaces after each line feed.
        if (c == '\n') text.append(lead.size(), ' ');
    }
    return text;
}

ParseResult UsageError(const ArgumentGrammar& grammar, const std::string& message) {
    const int command = static_cast<int>(grammar.command.size());
    std::fprintf(stderr, "%.*s: %s\nTry '%.*s --help'.\n", command, grammar.command.data(),
                 message.c_str(), command, grammar.command.data());
    return ParseResult::UsageError;
}

ParseResult ParseArguments(const Arguments& args, const ArgumentGrammar& grammar,
                           const OptionHandler& onOption, std::string& operand) {
    bool haveOperand = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only the first "--" is dropped; a second one is an operand.
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        // The size test lets "-" and an empty argument through as operands.
        if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            if (arg == "--help" || arg == "-h") {
                std::fwrite(grammar.usage.data(), 1, grammar.usage.size(), stdout);
                return ParseResult::HelpShown;
            }
            const auto option = std::find_if(grammar.options.begin(), grammar.options.end(),
                                             [&arg](const OptionSpec& o) { return o.name == arg; });
            if (option == grammar.options.end())
                return UsageError(grammar, "unknown option " + arg);
            std::string value;
            if (option->takesValue) {
                if (i + 1 == args.size()) return UsageError(grammar, arg + " needs an argument");
                // The next argument is the value whatever it looks like, so even "--help" or "--"
                // is consumed here.
                value = args[++i];
            }
            if (auto error = onOption(option->name, value)) return UsageError(grammar, *error);
            continue;
        }
        if (haveOperand)
            return UsageError(grammar, "more than one " + std::string(grammar.operandName));
        operand = arg;
        haveOperand = true;
    }
    if (!haveOperand) return UsageError(grammar, "no " + std::string(grammar.operandName));
    return ParseResult::Parsed;
}

std::pair<std::string, std::string> SplitDefine(std::string_view define) {
    const std::size_t eq = define.find('=');
    if (eq == std::string_view::npos) return {std::string(define), ""};
    // Later equals signs stay in the value: "a=b=c" gives "a" and "b=c".
    return {std::string(define.substr(0, eq)), std::string(define.substr(eq + 1))};
}

std::string FileOperand(const std::string& operand) {
    return operand == "-" ? "/dev/stdin" : operand;
}

}  // namespace host
