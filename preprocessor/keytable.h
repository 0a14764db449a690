// Keys text as the preprocessor's key lookup, for the editor's keys pane and for a keys file:
// a line "key=value" gives key the rest of the line after its first "=", spaces included; the
// first matching line wins and the key is compared exactly.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TKeyTable {
  public:
    // Takes the keys as 8-bit text, lines ending at CR LF, CR or LF.
    void Assign(std::string_view keysText);

    // found and value as the lookup handler of the preprocessor wants them: value is empty
    // when found is false.
    void Find(const std::string& key, bool& found, std::string& value) const;

  private:
    std::string text_;
    std::vector<std::string_view> lines_;  // into text_
    // Key before a line's first "=" to the rest of that line, first line winning. A key that
    // holds no "=" can only match a line at its first "=", so this answers every such key; a
    // key with "=" in it is looked for line by line.
    std::unordered_map<std::string_view, std::string_view> firstValue_;
};
