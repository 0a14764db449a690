// The script values of an engine: names matched without regard to letter case, texts stored as
// they are, in the order the names were first set. The names, the texts and the index that finds
// a name change together here, and only here.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/classlib/strings.h"

class TScriptValues {
  public:
    // The text of the value named key, or null when there is none.
    const std::string* Find(std::string_view key) const;
    // Replaces the text of the value named key, or appends key and text.
    void Set(std::string_view key, std::string_view text);
    // Replaces the text of the value named key; false, changing nothing, when there is none.
    bool Replace(std::string_view key, std::string_view text);

    // Entry i of one list belongs to entry i of the other.
    const classlib::TStringList& Keys() const { return ValueKeys; }
    const classlib::TStringList& Texts() const { return ValueTexts; }

  private:
    int IndexOf(std::string_view key) const;

    classlib::TStringList ValueTexts;
    classlib::TStringList ValueKeys;
    // ValueKeys in lower case, to their index: finding a value does not walk the list.
    std::unordered_map<std::string, int> ValueIndex;
};
