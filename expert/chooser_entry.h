// The entry of the chooser module, libquorvex_chooser.so, which the expert loads from beside the
// package when it is executed: the chooser is a Qt dialog, and only a window that shows it
// should pay for Qt, not a headless run of the package.
#pragma once

#include <string>

#include "platform/ui/user_interface.h"

// The modal result of the chooser's ZedoDir button.
inline constexpr int mrOk = 1;

extern "C" {

// Shows the macro chooser modally over the macro files of macroFolder, with failures reported
// through ui; on return *macro holds the text of its macro box, as bytes of a path. Returns the
// dialog's modal result (mrOk when closed through ZedoDir).
int QuorvexShowChooser(const char* macroFolder, ui::TUserInterface* ui, std::string* macro);

}  // extern "C"

inline constexpr char kQuorvexShowChooserEntry[] = "QuorvexShowChooser";
