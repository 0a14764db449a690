// The three list syntaxes of a colour rule.
#include <algorithm>

#include "colormemo/colorrules.h"

namespace {

// The cast to unsigned keeps bytes from 128 up visible; as a signed char they would be negative
// and count as blank.
bool HasVisible(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) > 32; });
}

TColor EntryColor(std::string_view colorText, TColor defColor) {
    return HasVisible(colorText) ? ParseColor(colorText) : defColor;
}

// A longer marker is cut to kMaxMarker characters, not rejected.
std::string Marker(std::string_view text) {
    return std::string(text.substr(0, TMarkerEntry::kMaxMarker));
}

// Changes only the ASCII letters, whatever the locale; other bytes, such as those of UTF-8
// sequences, stay as they are.
void UpperCase(std::string& text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

// Reads "begin;end;colour": "{;};X" gives the markers "{" and "}" and the colour text "X", while
// "{;}" takes defColor. A line without a semicolon or with nothing before it gives a default
// entry.
TMarkerEntry BegEndEntry(std::string_view line, TColor defColor) {
    const auto first = line.find(';');
    if (first == std::string_view::npos || first == 0) return {};
    const std::string_view rest = line.substr(first + 1);
    const auto second = rest.find(';');
    const std::string_view colorText =
        second == std::string_view::npos ? std::string_view{} : rest.substr(second + 1);
    return {Marker(line.substr(0, first)), Marker(rest.substr(0, second)),
            EntryColor(colorText, defColor)};
}

TMarkerEntry LineEndEntry(std::string_view line, TColor defColor) {
    const auto first = line.find(';');
    if (first == std::string_view::npos) return {Marker(line), {}, defColor};
    if (first == 0) {
        // ";;colour" marks a semicolon; a lone leading ";" is part of the marker.
        if (line.size() > 1 && line[1] == ';')
            return {";", {}, EntryColor(line.substr(2), defColor)};
        return {Marker(line), {}, defColor};
    }
    // "//;X" gives the marker "//" and the colour text "X"; with only blanks after the semicolon
    // the colour is defColor.
    return {Marker(line.substr(0, first)), {}, EntryColor(line.substr(first + 1), defColor)};
}

template <typename ParseEntry>
TMarkerTable ParseMarkerList(const TRuleLines& lines, TColor defColor, ParseEntry parseEntry) {
    TMarkerTable table;
    const std::size_t used = std::min<std::size_t>(lines.size(), kMarkerTableSize);
    // Line i fills entry i, so a line that yields no marker still takes up its place. Lines past
    // the table's size are ignored.
    for (std::size_t i = 0; i < used; ++i) table[i] = parseEntry(lines[i], defColor);
    return table;
}

}  // namespace

TKeywordTable ParseKeywords(const TRuleLines& lines, TColor defColor, bool keyCase) {
    TKeywordTable table;
    for (const std::string& line : lines) {
        if (!HasVisible(line)) continue;
        const auto semicolon = line.find(';');
        // Without a semicolon the whole line is the word. Blanks around the word are kept and
        // become part of it.
        std::string word = line.substr(0, semicolon);
        if (!HasVisible(word)) continue;
        const TColor color =
            semicolon == std::string::npos
                ? defColor
                : EntryColor(std::string_view(line).substr(semicolon + 1), defColor);
        // Words are stored in capitals when case does not count, so text must be put in capitals
        // the same way before it is compared with them.
        if (!keyCase) UpperCase(word);
        table.push_back({std::move(word), color});
    }
    return table;
}

TMarkerTable ParseBegEndList(const TRuleLines& lines, TColor defColor) {
    return ParseMarkerList(lines, defColor, BegEndEntry);
}

TMarkerTable ParseLineEndList(const TRuleLines& lines, TColor defColor) {
    return ParseMarkerList(lines, defColor, LineEndEntry);
}

// Stops at the first entry with an empty Begin, so a blank line in a line-end list hides the
// entries after it. The result points into table and must not outlive it.
std::span<const TMarkerEntry> UsableMarkers(const TMarkerTable& table) {
    const auto firstEmpty = std::find_if(table.begin(), table.end(),
                                         [](const TMarkerEntry& e) { return e.Begin.empty(); });
    return {table.begin(), firstEmpty};
}
