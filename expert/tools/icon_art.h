// Icons drawn as text: 32 rows of 32 characters, one of the 16 standard colours ("0" to "F")
// or "." for transparent, turned into the bytes of an icon or a bitmap file.
#pragma once

#include <string>
#include <string_view>

// Lines starting with "#" are comments. Raises std::runtime_error naming the line when the art
// is not 32 rows of 32 known characters.
std::string IconFromArt(std::string_view art);
// The same art as the bytes of a bitmap file, transparent pixels white.
std::string BitmapFromArt(std::string_view art);
// The same art as an SVG picture, for desktops that take an icon from a file: "." becomes
// transparent, the colours their standard values.
std::string SvgFromArt(std::string_view art);
