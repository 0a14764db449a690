// Keys text as the preprocessor's key lookup, for the editor's keys pane and for a keys file:
// a line "key=value" gives key the rest of the line after its first "=", spaces included; the
// first matching line wins and the key is compared exactly. Keys given one by one, as a
// command line gives them, come ahead of the text.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "preprocessor/key_index.h"

class TKeyTable {
  public:
    TKeyTable() = default;
    // The table's views point into its own text and definitions.
    TKeyTable(const TKeyTable&) = delete;
    TKeyTable& operator=(const TKeyTable&) = delete;

    // Takes the keys as 8-bit text, lines ending at CR LF, CR or LF, in place of the text
    // given before; the keys given by Define stay.
    void Assign(std::string_view keysText);
    // Gives key value ahead of the keys text; the last value given a key wins.
    void Define(std::string_view key, std::string_view value);

    // found and value as the lookup handler of the preprocessor wants them: value is empty
    // when found is false. Inline, as it runs for every reference of a macro.
    void Find(const std::string& key, bool& found, std::string& value) const {
        value.clear();
        if (const std::string_view* known = values_.Find(key)) {
            found = true;
            value.append(known->data(), known->size());
            return;
        }
        found = !lines_.empty() && key.find('=') != std::string::npos && FindInLines(key, value);
    }

  private:
    void Index();
    // The first line that gives key, for a key with "=" in it that no line's first "=" ends.
    bool FindInLines(const std::string& key, std::string& value) const;

    std::string text_;
    std::vector<std::string_view> lines_;  // into text_
    // Each key and its value from Define, in the order first given; never moved once added.
    std::deque<std::pair<std::string, std::string>> defined_;
    TKeyIndex<std::size_t> definedAt_;  // where each key of defined_ is
    // The defined keys, then the key before each line's first "=" with the rest of that line,
    // the first line of a key winning. A key that holds no "=" can only match a line at its
    // first "=", so this answers every such key; a key with "=" in it that was not defined is
    // looked for line by line.
    TKeyIndex<std::string_view> values_;
};
