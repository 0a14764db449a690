// The keys of an expansion: lines of key=value that stand in for the values a script would
// supply, with values given on the command line ahead of them.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace host {

class KeysFile {
  public:
    // Lines split at CR LF, a lone CR or a lone LF.
    explicit KeysFile(std::string_view text = {});

    // Gives key, which holds no "=", this value ahead of every line; a later call wins.
    void Override(const std::string& key, std::string value);

    // An override, else the first line that begins with key followed by "=", whose rest is the
    // value, unchanged; letter case matters.
    bool Find(const std::string& key, std::string& value) const;

  private:
    std::vector<std::string> lines_;
    // By the name before a line's first "=", the value of the first such line, overrides
    // replacing it: a key without "=" can only match there, so only keys that hold an "="
    // need the line-by-line search.
    std::unordered_map<std::string, std::string> values_;
};

}  // namespace host
