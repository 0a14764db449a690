/*
 * Parses, trims and folds short texts by fixed ASCII rules, independent of the locale.
 */
#include "platform/classlib/sysutils.h"

#include <charconv>

namespace classlib {

bool TryStrToInt(std::string_view text, int& value) {
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        // from_chars accepts a minus but no plus; with the plus removed, "+-5" would pass as -5.
        if (text.starts_with('-')) return false;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text. "12x" returns false but leaves 12 in value.
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

namespace {

bool IsBlank(char c) {
    // Without the cast, bytes above 127 would be negative where char is signed and count as blank.
    return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

std::string_view Trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

std::string LowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

std::string ExtractFilePath(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

}  // namespace classlib
