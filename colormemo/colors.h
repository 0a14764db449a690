// Colours as the rules store them, and the colour syntax of rule list entries.
#pragma once

#include <cstdint>
#include <string_view>

// 0x00BBGGRR for an explicit colour (red in the lowest byte). A value with the top bit set names
// a system colour of the user interface; the rules only copy such values, never decode them.
using TColor = std::uint32_t;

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
constexpr TColor clWindowText = 0x80000008;
constexpr TColor clWindow = 0x80000005;
constexpr TColor clBtnFace = 0x8000000F;
constexpr TColor clBtnText = 0x80000012;

constexpr bool IsSystemColor(TColor color) {
    return (color & clSystemColor) != 0;
}

// One of the 16 colour names (letter case and surrounding blanks ignored), or a number written
// RRGGBB in hexadecimal with an optional leading "#", or "$" with an optional sign. Anything
// else is white.
TColor ParseColor(std::string_view text);
