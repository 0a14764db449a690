/*
 * Keeps two parallel lists and a map from lower-cased name to list position, through which each
 * lookup goes. No entry is removed or moved here, so a stored position stays right.
 */
#include "engine/script_values.h"

#include "platform/classlib/sysutils.h"

int TScriptValues::IndexOf(std::string_view key) const {
    const auto found = ValueIndex.find(classlib::LowerCase(key));
    return found == ValueIndex.end() ? -1 : found->second;
}

const std::string* TScriptValues::Find(std::string_view key) const {
    const int index = IndexOf(key);
    return index < 0 ? nullptr : &ValueTexts.Strings(index);
}

void TScriptValues::Set(std::string_view key, std::string_view text) {
    if (Replace(key, text)) return;
    // The text must be added right after the key so that both land at index.
    const int index = ValueKeys.Add(std::string(key));
    ValueTexts.Add(std::string(text));
    ValueIndex.emplace(classlib::LowerCase(key), index);
}

bool TScriptValues::Replace(std::string_view key, std::string_view text) {
    const int index = IndexOf(key);
    if (index < 0) return false;
    ValueTexts.SetString(index, std::string(text));
    return true;
}
