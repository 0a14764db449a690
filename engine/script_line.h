// How a script line divides into a command word and its arguments.
#pragma once

#include <string_view>

struct TScriptLine {
    std::string_view Word;       // the command word, or the property name of a property line
    char Delimiter;              // the first of '=', '(' and ':' in the line, or 0 for none
    std::string_view Arguments;  // what follows the delimiter, trimmed
};

// Splits line at the first '=', '(' or ':'. The word before it and the arguments after it are
// trimmed of spaces and control characters; after '(' the line's last character, taken to be
// the closing parenthesis, is dropped first. A line without a delimiter is all word, untrimmed.
// The parts point into line.
TScriptLine ClassifyLine(std::string_view line);

// A property line's value: without one leading and one trailing double quote.
std::string_view PropertyValue(std::string_view arguments);
