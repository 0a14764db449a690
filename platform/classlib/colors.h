// The class library's colours. 0x00BBGGRR for an explicit colour (red in the lowest byte); a
// value with the top bit set names a system colour of the user interface, which only the
// screen can decode. The IDE's colour properties and the colour memo's rules both read them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace classlib {

using TColor = std::uint32_t;

inline namespace colors {

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

constexpr TColor clSystemColor = 0x80000000;
constexpr TColor clWindow = 0x80000005;
constexpr TColor clWindowText = 0x80000008;
constexpr TColor clHighlight = 0x8000000D;
constexpr TColor clBtnFace = 0x8000000F;
constexpr TColor clBtnText = 0x80000012;

}  // namespace colors

constexpr bool IsSystemColor(TColor color) {
    return (color & clSystemColor) != 0;
}

struct TColorName {
    std::string_view Name;  // without the "cl" the identifiers carry: "Red", "BtnFace"
    TColor Value;
    bool Standard;  // one of the 16 standard colours, as opposed to a system colour
};

// Every colour that has a name: the 16 standard ones in their order, then the system colours.
inline constexpr TColorName kColorNames[] = {
    {"Black", clBlack, true},
    {"Maroon", clMaroon, true},
    {"Green", clGreen, true},
    {"Olive", clOlive, true},
    {"Navy", clNavy, true},
    {"Purple", clPurple, true},
    {"Teal", clTeal, true},
    {"Gray", clGray, true},
    {"Silver", clSilver, true},
    {"Red", clRed, true},
    {"Lime", clLime, true},
    {"Yellow", clYellow, true},
    {"Blue", clBlue, true},
    {"Fuchsia", clFuchsia, true},
    {"Aqua", clAqua, true},
    {"White", clWhite, true},
    {"BtnFace", clBtnFace, false},
    {"Window", clWindow, false},
    {"WindowText", clWindowText, false},
    {"BtnText", clBtnText, false},
    {"Highlight", clHighlight, false},
};

// The colour whose identifier is identifier ("clRed", letter case ignored), or none.
std::optional<TColor> ColorOfIdentifier(std::string_view identifier);

}  // namespace classlib
