// quorvex with no subcommand: the IDE window, from its own module, which brings Qt with it.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "host/commands.h"
#include "host/package_path.h"
#include "host/project_folder.h"
#include "host/window/window_entry.h"
#include "platform/classlib/exceptions.h"
#include "platform/os/loaded_library.h"

namespace host {

namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

bool HaveDisplay() {
    // A platform named outright that is no desktop's (offscreen, say) needs no display.
    const std::string_view platform = Set("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "";
    if (!platform.empty() && !platform.starts_with("xcb") && !platform.starts_with("wayland")) {
        return true;
    }
    return Set("DISPLAY") || Set("WAYLAND_DISPLAY");
}

}  // namespace

int WindowCommand(int argc, char** argv, const std::string& folder) {
    if (!HaveDisplay()) {
        std::fputs(
            "quorvex: no display for the window; to run a macro without one: quorvex run MACRO\n",
            stderr);
        return 2;
    }
    try {
        const std::string project = ProjectFileOf(folder);
        const os::TLoadedLibrary window(WindowModulePath());
        auto run =
            reinterpret_cast<decltype(&QuorvexWindowMain)>(window.Symbol(kQuorvexWindowMainEntry));
        return run(argc, argv, PackagePath().c_str(), folder.c_str(), project.c_str());
    } catch (const classlib::Exception& e) {
        std::fprintf(stderr, "quorvex: %s\n", e.Message().c_str());
        return 1;
    }
}

}  // namespace host
