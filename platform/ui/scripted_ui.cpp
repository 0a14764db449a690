/*
 * Plays the user without opening a window: box and dialog calls append what they were given to
 * Boxes or ValuesShown, while replies come from Answers, Shift and OnValues, set beforehand by the
 * caller. Errors and ErrorPlaces read Boxes afterwards.
 */
#include "platform/ui/scripted_ui.h"

namespace ui {

namespace {

std::vector<std::string> Lines(const classlib::TStringList& list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i) lines.push_back(list.Strings(i));
    return lines;
}

}  // namespace

int TScriptedUserInterface::MessageBox(std::string_view text, std::string_view caption,
                                       unsigned flags) {
    Boxes.push_back({std::string(text), std::string(caption), flags, false, {}});
    // With no answer queued, the default button counts as pressed; ButtonsOf puts it first.
    if (Answers.empty()) return ButtonsOf(flags).front().Id;
    const int answer = Answers.front();
    Answers.pop_front();
    return answer;
}

void TScriptedUserInterface::ErrorBox(std::string_view text, std::string_view caption) {
    Boxes.push_back({std::string(text), std::string(caption), MB_OK, true, {}});
}

void TScriptedUserInterface::ErrorBoxAt(std::string_view where, std::string_view text,
                                        std::string_view caption) {
    Boxes.push_back({std::string(text), std::string(caption), MB_OK, true, std::string(where)});
}

void TScriptedUserInterface::EditValues(classlib::TStringList& keys,
                                        classlib::TStringList& values) {
    // Copied before OnValues runs, so the record keeps the lists as they were on opening, whatever
    // the callback changes.
    ValuesShown.push_back({Lines(keys), Lines(values)});
    if (OnValues) OnValues(keys, values);
}

std::vector<std::string> TScriptedUserInterface::Errors() const {
    std::vector<std::string> errors;
    for (const TShownBox& box : Boxes) {
        if (box.IsError) errors.push_back(box.Text);
    }
    return errors;
}

// Matches Errors index by index: a box from plain ErrorBox adds an empty string here and is not
// skipped.
std::vector<std::string> TScriptedUserInterface::ErrorPlaces() const {
    std::vector<std::string> places;
    for (const TShownBox& box : Boxes) {
        if (box.IsError) places.push_back(box.Where);
    }
    return places;
}

}  // namespace ui
