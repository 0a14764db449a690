/*
 * Keeps a list of strings and compares them without regard to ASCII letter case. Access by index
 * passes through CheckIndex, and IndexOf through SameText; SetText replaces the whole list with
 * the lines of a text.
 */
#include "platform/vcl/strings.h"

#include "platform/vcl/exceptions.h"

namespace vcl {

namespace {

// Bytes outside A to Z stay as they are, so accented letters match only when their bytes are
// equal.
char FoldCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    }
    return true;
}

void TStringList::CheckIndex(int index) const {
    if (index < 0 || index >= Count()) {
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    }
}

// The reference is into the list and may dangle once lines are added or cleared.
const std::string& TStringList::Strings(int index) const {
    CheckIndex(index);
    return items_[static_cast<std::size_t>(index)];
}

void TStringList::SetString(int index, std::string text) {
    CheckIndex(index);
    items_[static_cast<std::size_t>(index)] = std::move(text);
}

int TStringList::Add(std::string text) {
    items_.push_back(std::move(text));
    return Count() - 1;
}

// Gives the first match when several lines are equal, or -1 for none.
int TStringList::IndexOf(std::string_view text) const {
    for (int i = 0; i < Count(); ++i) {
        if (SameText(items_[static_cast<std::size_t>(i)], text)) return i;
    }
    return -1;
}

void TStringList::SetText(std::string_view text) {
    items_.clear();
    std::size_t start = 0;
    // "a", CR LF, LF, "b" gives "a", an empty line and "b": CR LF is stepped over as one end, the
    // lone LF as another.
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            Add(std::string(text.substr(start)));
            break;
        }
        Add(std::string(text.substr(start, end - start)));
        start =
            end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
}

}  // namespace vcl
