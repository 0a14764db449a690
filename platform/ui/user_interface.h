// What the system asks of its user: message boxes, the values dialog and the Shift key. Logic
// goes through this interface only, so that the same code runs under Qt, on a console and in
// tests. Every call is modal: it returns once the user has answered.
#pragma once

#include <span>
#include <string_view>

#include "platform/classlib/strings.h"

namespace ui {

// Message-box flags and the buttons' answers, with the platform's numbers.
enum : unsigned { MB_OK = 0, MB_OKCANCEL = 1, MB_YESNOCANCEL = 3, MB_YESNO = 4 };
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

struct TButton {
    int Id;
    std::string_view Text;
};

// The buttons a box with flags shows, the default first; unknown flags give OK alone.
std::span<const TButton> ButtonsOf(unsigned flags);
// The text of the button with id, or empty.
std::string_view ButtonText(int id);

class TUserInterface {
  public:
    virtual ~TUserInterface() = default;

    // Shows text under caption with the buttons of flags; returns the id of the button pressed.
    virtual int MessageBox(std::string_view text, std::string_view caption, unsigned flags) = 0;
    // A box that reports a fault, with an OK button only.
    virtual void ErrorBox(std::string_view text, std::string_view caption) = 0;
    // ErrorBox for a fault that points at the macro line it came from: where is "FILE:LINE".
    // An interface that shows the box as the IDE did, text and caption alone, keeps this.
    virtual void ErrorBoxAt(std::string_view /*where*/, std::string_view text,
                            std::string_view caption) {
        ErrorBox(text, caption);
    }
    // Whether the Shift key is held down at this moment.
    virtual bool ShiftDown() = 0;
    // Shows keys and values side by side, both editable, and stores what the user left in
    // them; keys and values have the same count, and keep it.
    virtual void EditValues(classlib::TStringList& keys, classlib::TStringList& values) = 0;
};

}  // namespace ui
