// How a box looks on a console: its caption, its text one line at a time, and its buttons.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "platform/ui/user_interface.h"

namespace ui {

struct TConsoleBox {
    std::string_view Caption;
    std::string_view Text;
    std::span<const TButton> Buttons;  // the default first
};

// The caption, the text and the buttons, one line each.
void PrintBox(std::FILE* file, const TConsoleBox& box);
void PrintCaption(std::FILE* file, std::string_view caption);

// The caption of the values dialog, as a console shows it.
inline constexpr std::string_view kValuesCaption = "Enter Values";
// text as console lines: its own line breaks (CR LF, CR or LF) become the console's.
void PrintLines(std::FILE* file, std::string_view text);
// The buttons' texts, as "Yes, No".
std::string ButtonList(std::span<const TButton> buttons);

}  // namespace ui
