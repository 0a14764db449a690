// The package's entry for a run that the host starts: the host is the IDE, so it hands the
// package its tool services, its user interface and its file system, and the package runs the
// macro against them. C++ objects cross freely: both sides link one platform library.
#pragma once

#include "platform/ide/tool_services.h"
#include "platform/os/file_system.h"
#include "platform/ui/user_interface.h"
#include "platform/vcl/strings.h"

// The host's, all outliving the call.
struct TPackageServices {
    ide::TIToolServices* ToolServices;
    ui::TUserInterface* UI;
    os::TFileSystem* Files;
};

extern "C" {

// Runs macroName (a file, or "*" and a resource of the package) as a script, as the expert does
// once its chooser closes, starting with the "key=value" entries of values. An exception that
// ends the run passes out to the host.
void QuorvexRunMacro(const TPackageServices* services, const char* macroName,
                     const vcl::TStringList* values);

}  // extern "C"

inline constexpr char kQuorvexRunMacroEntry[] = "QuorvexRunMacro";
