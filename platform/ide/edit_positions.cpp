#include "platform/ide/edit_positions.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace ide {

namespace {

constexpr int kTabWidth = 8;

struct TLineExtent {
    std::size_t Start;
    std::size_t Length;  // without the line end
};

// The extent of 1-based line number line, or nothing for a line before the first or past the
// last.
std::optional<TLineExtent> FindLine(std::string_view text, std::int32_t line) {
    if (line < 1) return std::nullopt;
    std::size_t start = 0;
    for (std::int32_t number = 1;; ++number) {
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        if (number == line) return TLineExtent{start, end - start};
        if (end == text.size()) return std::nullopt;
        start =
            end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
}

std::string_view LineText(std::string_view text, std::int32_t line) {
    const std::optional<TLineExtent> extent = FindLine(text, line);
    return extent ? text.substr(extent->Start, extent->Length) : std::string_view();
}

// A byte that goes on a character begun before it: the text is UTF-8, and a character takes
// one column whatever number of bytes it has.
bool ContinuesCharacter(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The screen column after the byte c that starts at column.
std::int64_t NextColumn(std::int64_t column, char c) {
    if (ContinuesCharacter(c)) return column;
    return c == '\t' ? (column - 1) / kTabWidth * kTabWidth + kTabWidth + 1 : column + 1;
}

}  // namespace

int OffsetOfCharPos(std::string_view text, TCharPos pos) {
    if (pos.Line < 1) return 0;
    const std::optional<TLineExtent> line = FindLine(text, pos.Line);
    if (!line) return static_cast<int>(text.size());
    const std::int64_t index =
        std::min<std::int64_t>(pos.CharIndex, static_cast<std::int64_t>(line->Length));
    return static_cast<int>(
        std::max<std::int64_t>(0, static_cast<std::int64_t>(line->Start) + index));
}

TCharPos CharPosOfEditPos(std::string_view text, TEditPos pos) {
    const std::string_view line = LineText(text, pos.Line);
    const std::int64_t target = std::max<std::int64_t>(pos.Col, 1);
    std::int64_t column = 1;
    for (std::size_t index = 0; index < line.size(); ++index) {
        const std::int64_t next = NextColumn(column, line[index]);
        if (target < next) return TCharPos{Saturated16(static_cast<std::int64_t>(index)), pos.Line};
        column = next;
    }
    return TCharPos{Saturated16(static_cast<std::int64_t>(line.size()) + target - column),
                    pos.Line};
}

TEditPos EditPosOfCharPos(std::string_view text, TCharPos pos) {
    const std::string_view line = LineText(text, pos.Line);
    std::size_t index = static_cast<std::size_t>(std::max<std::int16_t>(pos.CharIndex, 0));
    // An index inside a character stands for that character.
    while (index > 0 && index < line.size() && ContinuesCharacter(line[index])) --index;
    std::int64_t column = 1;
    for (std::size_t i = 0; i < std::min(index, line.size()); ++i)
        column = NextColumn(column, line[i]);
    if (index > line.size()) column += static_cast<std::int64_t>(index - line.size());
    return TEditPos{Saturated16(column), pos.Line};
}

}  // namespace ide
