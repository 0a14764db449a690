/*
 * Keeps lines of text, each with an untyped pointer beside it, in one vector, and converts between
 * that list and a single text with line ends. Methods that take an index check it before they
 * touch the vector, while a search by text returns -1 when nothing matches.
 */
#include "platform/classlib/strings.h"

#include "platform/classlib/exceptions.h"

namespace classlib {

namespace {

// Bytes outside A to Z pass unchanged, so accented 8-bit letters match only themselves.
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

const std::string& TStringList::Strings(int index) const {
    CheckIndex(index);
    return items_[static_cast<std::size_t>(index)].text;
}

void TStringList::SetString(int index, std::string text) {
    CheckIndex(index);
    items_[static_cast<std::size_t>(index)].text = std::move(text);
}

void* TStringList::Objects(int index) const {
    CheckIndex(index);
    return items_[static_cast<std::size_t>(index)].object;
}

void TStringList::SetObject(int index, void* object) {
    CheckIndex(index);
    items_[static_cast<std::size_t>(index)].object = object;
}

int TStringList::Add(std::string text, void* object) {
    items_.push_back(Item{std::move(text), object});
    return Count() - 1;
}

void TStringList::Insert(int index, std::string text, void* object) {
    // Count() names no line but is a valid place to insert, so it skips the check.
    if (index != Count()) CheckIndex(index);
    items_.insert(items_.begin() + index, Item{std::move(text), object});
}

void TStringList::Delete(int index) {
    CheckIndex(index);
    items_.erase(items_.begin() + index);
}

int TStringList::IndexOf(std::string_view text) const {
    for (int i = 0; i < Count(); ++i) {
        if (SameText(items_[static_cast<std::size_t>(i)].text, text)) return i;
    }
    return -1;
}

std::string TStringList::Text() const {
    std::size_t size = 0;
    // Two more bytes per line for CR LF: "ab" and "c" need 4 + 3 = 7.
    for (const Item& item : items_) size += item.text.size() + 2;
    std::string text;
    text.reserve(size);
    for (const Item& item : items_) {
        text += item.text;
        text += "\r\n";
    }
    return text;
}

void TStringList::SetText(std::string_view text) {
    // The old objects go with the lines. text must not view a line of this list, as that line is
    // destroyed here.
    items_.clear();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            Add(std::string(text.substr(start)));
            break;
        }
        Add(std::string(text.substr(start, end - start)));
        // A CR LF pair is skipped as one line end. "a", CR, LF, LF, "b" moves start from 0 to 3 to
        // 4 and gives "a", an empty line and "b".
        start =
            end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
}

}  // namespace classlib
