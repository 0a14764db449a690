/*
 * Decides from environment variables alone, with an unset variable and an empty one counting the
 * same.
 */
#include "platform/os/display.h"

#include <cstdlib>
#include <string_view>

namespace os {

namespace {

std::string_view Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

}  // namespace

bool HaveDisplay() {
    const std::string_view platform = Variable("QT_QPA_PLATFORM");
    // "offscreen" returns true here; "wayland-egl" still needs a display variable below.
    if (!platform.empty() && !platform.starts_with("xcb") && !platform.starts_with("wayland"))
        return true;
    return !Variable("DISPLAY").empty() || !Variable("WAYLAND_DISPLAY").empty();
}

}  // namespace os
