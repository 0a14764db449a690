// Colours as the rules store them, and the colour syntax of rule list entries.
#pragma once

#include <string_view>

#include "platform/classlib/colors.h"

// The rules name colours as the class library does; they only copy system colours, never decode
// them.
using classlib::IsSystemColor;
using classlib::TColor;
using namespace classlib::colors;

// One of the 16 colour names (letter case and surrounding blanks ignored), or a number written
// RRGGBB in hexadecimal with an optional leading "#", or "$" with an optional sign. Anything
// else is white.
TColor ParseColor(std::string_view text);
