/*
 * Prints a box on a console stream from pieces that callers can also use alone, and joins button
 * texts for messages.
 */
#include "platform/ui/console_box.h"

#include "platform/classlib/strings.h"

namespace ui {

void PrintBox(std::FILE* file, const TConsoleBox& box) {
    PrintCaption(file, box.Caption);
    PrintLines(file, box.Text);
    for (std::size_t i = 0; i < box.Buttons.size(); ++i) {
        // The space goes before every button but the first: "[ Yes ] [ No ]".
        std::fprintf(file, "%s[ %s ]", i ? " " : "", std::string(box.Buttons[i].Text).c_str());
    }
    std::fputc('\n', file);
}

void PrintCaption(std::FILE* file, std::string_view caption) {
    // A string_view need not end in a null, so its length goes along as the precision, which
    // printf takes as an int.
    std::fprintf(file, "=== %.*s ===\n", static_cast<int>(caption.size()), caption.data());
}

void PrintLines(std::FILE* file, std::string_view text) {
    classlib::TStringList lines;
    lines.SetText(text);
    for (int i = 0; i < lines.Count(); ++i) std::fprintf(file, "%s\n", lines.Strings(i).c_str());
}

std::string ButtonList(std::span<const TButton> buttons) {
    std::string list;
    for (const TButton& button : buttons) {
        if (!list.empty()) list += ", ";
        list += button.Text;
    }
    return list;
}

}  // namespace ui
