/*
 * Turns the colour text of a rule entry into a stored colour value. The text is trimmed, cut and
 * upper-cased, then compared with the standard colour names, and only when none matches is it read
 * as a hexadecimal number. A failed reading travels up as an empty optional and ends as white.
 */
#include "colormemo/colors.h"

#include "platform/classlib/strings.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace {

constexpr std::size_t kMaxColorText = 10;

bool IsBlank(char c) {
    // Compared as unsigned, because a byte above 127 can be negative as a plain char and would
    // then count as blank.
    return static_cast<unsigned char>(c) <= 32;
}

std::string Normalised(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    // Cut after trimming, so leading blanks use up none of the ten characters, which just hold a
    // sign, "$" and eight digits.
    std::string result(text.substr(0, kMaxColorText));
    for (char& c : result)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return result;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// At least one digit, and a value that fits in 32 bits.
std::optional<std::uint32_t> ParseHex(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        const int digit = HexDigit(c);
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(digit);
        if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

// "[+|-]$digits" when the text holds a "$", else digits alone.
std::optional<std::uint32_t> ParseNumber(std::string_view text) {
    const auto dollar = text.find('$');
    if (dollar == std::string_view::npos) return ParseHex(text);
    bool negative = false;
    if (dollar == 1 && (text[0] == '+' || text[0] == '-'))
        negative = text[0] == '-';
    else if (dollar != 0)
        return std::nullopt;
    const auto value = ParseHex(text.substr(dollar + 1));
    if (!value) return std::nullopt;
    // Wraps modulo 2^32: "-$1" becomes FFFFFFFF, whose low three bytes ParseColor returns as
    // FFFFFF.
    return negative ? static_cast<std::uint32_t>(0u - *value) : *value;
}

}  // namespace

TColor ParseColor(std::string_view text) {
    std::string normal = Normalised(text);
    for (const classlib::TColorName& color : classlib::kColorNames) {
        if (color.Standard && classlib::SameText(color.Name, normal)) return color.Value;
    }
    if (const auto hash = normal.find('#'); hash != std::string::npos) normal.erase(hash, 1);
    const auto number = ParseNumber(normal);
    if (!number) return clWhite;
    // Written RRGGBB, stored 0x00BBGGRR.
    const std::uint32_t v = *number;
    // FF8000 becomes 0x000080FF. The top byte is dropped, so 12FF8000 gives the same colour.
    return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v & 0xFF0000) >> 16);
}
