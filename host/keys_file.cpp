#include "host/keys_file.h"

#include "platform/vcl/strings.h"

namespace host {

KeysFile::KeysFile(std::string_view text) {
    vcl::TStringList lines;
    lines.SetText(text);
    lines_.reserve(static_cast<std::size_t>(lines.Count()));
    for (int i = 0; i < lines.Count(); ++i) lines_.push_back(lines.Strings(i));
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::string_view line = lines_[i];
        const std::size_t eq = line.find('=');
        if (eq != std::string_view::npos) first_line_.try_emplace(line.substr(0, eq), i);
    }
}

bool KeysFile::Find(const std::string& key, std::string& value) const {
    if (key.find('=') == std::string::npos) {
        const auto it = first_line_.find(key);
        if (it == first_line_.end()) return false;
        value = lines_[it->second].substr(key.size() + 1);
        return true;
    }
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
