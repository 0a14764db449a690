// quorvex with no subcommand: the IDE window, from its own module, which brings Qt with it.
#include <cstdio>

#include "host/commands.h"
#include "host/package_path.h"
#include "host/project_folder.h"
#include "host/window/window_entry.h"
#include "platform/classlib/exceptions.h"
#include "platform/os/display.h"
#include "platform/os/loaded_library.h"

namespace host {

// Returns 2 when there is no display, 1 when a class library exception ends the attempt, and
// otherwise the window's own exit status.
int WindowCommand(int argc, char** argv, const std::string& folder) {
    // Asked before the module is loaded, because QApplication ends the process itself when it
    // cannot reach a display.
    if (!os::HaveDisplay()) {
        std::fputs(
            "quorvex: no display for the window; to run a macro without one: quorvex run MACRO\n",
            stderr);
        return 2;
    }
    try {
        const std::string project = ProjectFileOf(folder);
        const os::TLoadedLibrary window(WindowModulePath());
        // Taking the type from the declaration keeps the cast in step with the entry's signature;
        // decltype does not make this program link to the function.
        auto run =
            reinterpret_cast<decltype(&QuorvexWindowMain)>(window.Symbol(kQuorvexWindowMainEntry));
        return run(argc, argv, PackagePath().c_str(), folder.c_str(), project.c_str());
    } catch (const classlib::Exception& e) {
        std::fprintf(stderr, "quorvex: %s\n", e.Message().c_str());
        return 1;
    }
}

}  // namespace host
