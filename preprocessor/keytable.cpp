#include "preprocessor/keytable.h"

void TKeyTable::Assign(std::string_view keysText) {
    text_.assign(keysText);
    lines_.clear();
    firstValue_.clear();
    const std::string_view text = text_;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t stop = text.find_first_of("\r\n", start);
        if (stop == std::string_view::npos) stop = text.size();
        lines_.push_back(text.substr(start, stop - start));
        const bool crLf = text.substr(stop, 2) == "\r\n";
        start = stop + (crLf ? 2 : 1);
    }
    for (const std::string_view line : lines_) {
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos)
            firstValue_.try_emplace(line.substr(0, equals), line.substr(equals + 1));
    }
}

void TKeyTable::Find(const std::string& key, bool& found, std::string& value) const {
    found = false;
    value.clear();
    if (lines_.empty()) return;  // no keys text, as quorvex expand without -k
    if (key.find('=') == std::string::npos) {
        const auto it = firstValue_.find(key);
        if (it == firstValue_.end()) return;
        found = true;
        value.assign(it->second);
        return;
    }
    for (const std::string_view line : lines_) {
        if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == '=') {
            found = true;
            value.assign(line.substr(key.size() + 1));
            return;
        }
    }
}
