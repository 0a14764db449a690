// Any byte string is an answers text. Boxes of every kind and values dialogs come up in turn
// until the answers run out: each box gets one of its own buttons, a dialog keeps its keys and
// its number of values, and answers that ran out stay out.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/classlib/strings.h"
#include "platform/ui/console_answers.h"

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

std::FILE* Warnings() {
    static std::FILE* const kNull = std::fopen("/dev/null", "w");
    return kNull;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto answers = ui::AnswersFromText(text, Warnings());
    const unsigned kFlags[] = {ui::MB_OK, ui::MB_OKCANCEL, ui::MB_YESNOCANCEL, ui::MB_YESNO};
    classlib::TStringList keys;
    for (const char* key : {"name", "Path", "x=y"}) keys.Add(key);
    bool ranOut = false;
    // Each box takes a line while any is left, and two turns of three are boxes, so this many
    // turns see every line.
    const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n') +
                                                       std::count(text.begin(), text.end(), '\r'));
    const std::size_t turns = 3 * (lines + 2);
    for (std::size_t turn = 0; turn < turns; ++turn) {
        if (turn % 3 == 2) {
            classlib::TStringList values;
            for (const char* value : {"a", "", "c"}) values.Add(value);
            answers->EditValues(keys, values);
            Check(values.Count() == 3 && keys.Count() == 3);
            continue;
        }
        const ui::TConsoleBox box{"Caption", "Text", ui::ButtonsOf(kFlags[turn % 4])};
        const std::optional<int> chosen = answers->ChooseButton(box);
        Check(!(ranOut && chosen));
        ranOut = !chosen;
        if (chosen) {
            bool ofTheBox = false;
            for (const ui::TButton& button : box.Buttons) ofTheBox |= button.Id == *chosen;
            Check(ofTheBox);
        }
    }
    return 0;
}
