/*
 * Splits keys text into lines and indexes them with the defined pairs as views, not copies. Assign
 * rebuilds the index whole; Define patches one entry without rescanning the text.
 */
#include "preprocessor/keytable.h"

void TKeyTable::Assign(std::string_view keysText) {
    text_.assign(keysText);
    lines_.clear();
    const std::string_view text = text_;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t stop = text.find_first_of("\r\n", start);
        if (stop == std::string_view::npos) stop = text.size();
        lines_.push_back(text.substr(start, stop - start));
        const bool crLf = text.substr(stop, 2) == "\r\n";
        start = stop + (crLf ? 2 : 1);
    }
    // Must come last: until it runs, values_ still holds views into the replaced text.
    Index();
}

void TKeyTable::Define(std::string_view key, std::string_view value) {
    if (const std::size_t* at = definedAt_.Find(key)) {
        std::string& definedValue = defined_[*at].second;
        // This may move the string's characters, so the view in values_ is set again after it.
        definedValue.assign(value);
        *values_.Find(key) = definedValue;
        return;
    }
    // Both indexes must view these stored copies, not the caller's arguments.
    const auto& [definedKey, definedValue] = defined_.emplace_back(key, value);
    definedAt_.Add(definedKey, defined_.size() - 1);
    // A line of the text that gave the key gives way to it.
    if (std::string_view* known = values_.Find(definedKey)) {
        *known = definedValue;
    } else {
        values_.Add(definedKey, definedValue);
    }
}

void TKeyTable::Index() {
    values_.Clear();
    for (const auto& [key, value] : defined_) values_.Add(key, value);
    for (const std::string_view line : lines_) {
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, equals);
        // Add needs an absent key, and skipping a present one keeps definitions and earlier lines
        // ahead.
        if (!values_.Find(key)) values_.Add(key, line.substr(equals + 1));
    }
}

bool TKeyTable::FindInLines(const std::string& key, std::string& value) const {
    for (const std::string_view line : lines_) {
        // For key "a=b" the line "a=b=c" gives "c", though Index files it under "a" as "b=c".
        if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == '=') {
            value.assign(line.substr(key.size() + 1));
            return true;
        }
    }
    return false;
}
