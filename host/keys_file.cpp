/*
 * Splits the text once, on construction, into a list of lines and a map by name; a lookup then
 * uses the map, or scans the lines when the key itself holds "=".
 */
#include "host/keys_file.h"

#include "platform/vcl/strings.h"

namespace host {

KeysFile::KeysFile(std::string_view text) {
    vcl::TStringList lines;
    lines.SetText(text);
    lines_.reserve(static_cast<std::size_t>(lines.Count()));
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string& line = lines_.emplace_back(lines.Strings(i));
        const std::size_t eq = line.find('=');
        // try_emplace keeps an entry already there, so of a=1 and a=2 the first wins; a=b=c is
        // stored under a as b=c.
        if (eq != std::string::npos) values_.try_emplace(line.substr(0, eq), line.substr(eq + 1));
    }
}

void KeysFile::Override(const std::string& key, std::string value) {
    values_[key] = std::move(value);
}

bool KeysFile::Find(const std::string& key, std::string& value) const {
    if (key.find('=') == std::string::npos) {
        const auto it = values_.find(key);
        if (it == values_.end()) return false;
        value = it->second;
        return true;
    }
    // For key a=b, the line a=b=c gives c.
    const std::string prefix = key + "=";
    for (const std::string& line : lines_) {
        if (line.starts_with(prefix)) {
            value = line.substr(prefix.size());
            return true;
        }
    }
    return false;
}

}  // namespace host
