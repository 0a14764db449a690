// A keys file: lines of key=value that stand in for the values a script would supply.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace host {

class KeysFile {
  public:
    KeysFile() = default;
    // Lines split at CR LF, a lone CR or a lone LF.
    explicit KeysFile(std::string_view text);

    // The first line that begins with key followed by "=" gives the rest of that line,
    // unchanged; letter case matters.
    bool Find(const std::string& key, std::string& value) const;

  private:
    std::vector<std::string> lines_;
    // The first line for each name before a line's first "=": a key without "=" can only match
    // there, so only keys that hold an "=" need the line-by-line search.
    std::unordered_map<std::string_view, std::size_t> first_line_;
};

}  // namespace host
