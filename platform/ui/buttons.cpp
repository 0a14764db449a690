/*
 * Turns a message box's flags into its row of buttons and a button's id back into its text, both
 * from one set of constants, so a box and its answer show the same words.
 */
#include "platform/ui/user_interface.h"

namespace ui {

namespace {

constexpr TButton kOk{IDOK, "OK"};
constexpr TButton kCancel{IDCANCEL, "Cancel"};
constexpr TButton kYes{IDYES, "Yes"};
constexpr TButton kNo{IDNO, "No"};

constexpr TButton kOkButtons[] = {kOk};
constexpr TButton kOkCancelButtons[] = {kOk, kCancel};
constexpr TButton kYesNoCancelButtons[] = {kYes, kNo, kCancel};
constexpr TButton kYesNoButtons[] = {kYes, kNo};

}  // namespace

// The spans point into arrays of static storage and stay valid after the call. None is empty, and
// the first button is the default.
std::span<const TButton> ButtonsOf(unsigned flags) {
    switch (flags) {
        case MB_OKCANCEL:
            return kOkCancelButtons;
        case MB_YESNOCANCEL:
            return kYesNoCancelButtons;
        case MB_YESNO:
            return kYesNoButtons;
        default:
            return kOkButtons;
    }
}

std::string_view ButtonText(int id) {
    for (const TButton& button : {kOk, kCancel, kYes, kNo}) {
        if (button.Id == id) return button.Text;
    }
    return {};
}

}  // namespace ui
