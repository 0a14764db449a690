// The package's entry for a headless run that the host starts: the host is the IDE, so it hands
// the package its tool services, its user interface and its file system, and the package runs
// the macro against them as the expert does once its chooser closes. C++ objects cross freely:
// both sides link one platform library.
#pragma once

#include "platform/classlib/strings.h"
#include "platform/ide/library_experts.h"

extern "C" {

// Runs macroName (a file, or "*" and a resource of the package) as a script, starting with the
// "key=value" entries of values. An exception that ends the run passes out to the host.
void QuorvexRunMacro(const ide::TPackageServices* services, const char* macroName,
                     const classlib::TStringList* values);

}  // extern "C"

inline constexpr char kQuorvexRunMacroEntry[] = "QuorvexRunMacro";
