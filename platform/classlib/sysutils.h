// The small text helpers of the class library that the engine leans on.
#pragma once

#include <string>
#include <string_view>

namespace classlib {

// Without the spaces and control characters at both ends.
std::string_view Trim(std::string_view text);
// The ASCII letters in lower case, as SameText compares them.
std::string LowerCase(std::string_view text);
// A whole number with an optional sign that a 32-bit integer holds; false for anything else.
bool TryStrToInt(std::string_view text, int& value);
// The folder part of a path, up to and including its last separator; empty when it has none.
std::string ExtractFilePath(std::string_view path);

}  // namespace classlib
