// The user interface of tests: it records every box, answers from a queue, holds Shift when
// told to, and lets a test play the user in the values dialog.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/user_interface.h"

namespace ui {

class TScriptedUserInterface : public TUserInterface {
  public:
    struct TShownBox {
        std::string Text;
        std::string Caption;
        unsigned Flags;
        bool IsError;
        std::string Where;  // the macro line an error box named, or empty
    };
    struct TShownValues {
        std::vector<std::string> Keys;
        std::vector<std::string> Values;
    };

    int MessageBox(std::string_view text, std::string_view caption, unsigned flags) override;
    void ErrorBox(std::string_view text, std::string_view caption) override;
    void ErrorBoxAt(std::string_view where, std::string_view text,
                    std::string_view caption) override;
    bool ShiftDown() override { return Shift; }
    void EditValues(classlib::TStringList& keys, classlib::TStringList& values) override;

    // Only the error boxes' texts, in order.
    std::vector<std::string> Errors() const;
    // The macro lines the error boxes named, in order.
    std::vector<std::string> ErrorPlaces() const;

    std::vector<TShownBox> Boxes;           // every box shown, in order
    std::vector<TShownValues> ValuesShown;  // every values dialog, as it opened
    std::deque<int> Answers;  // the buttons pressed, in order; when empty, the first button
    bool Shift = false;
    // Plays the user in the values dialog; without it the dialog closes unchanged.
    std::function<void(classlib::TStringList& keys, classlib::TStringList& values)> OnValues;
};

}  // namespace ui
