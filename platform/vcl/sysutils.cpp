/*
 * Strips blanks from the ends of a text and takes the directory part of a path.
 */
#include "platform/vcl/sysutils.h"

namespace vcl {

namespace {

// Control characters count as blank; the cast keeps bytes above 127 from comparing as negative.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

std::string_view Trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

std::string ExtractFilePath(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    // The slash is kept: "a/b.txt" gives "a/", and "b.txt" gives an empty string.
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

}  // namespace vcl
