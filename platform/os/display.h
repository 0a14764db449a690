// Whether a program of this system can open a window: a desktop session names its display in
// the environment, and a Qt platform named outright that is no desktop's (offscreen, say) needs
// none. Asked before Qt starts, which would otherwise abort the program without one.
#pragma once

namespace os {

bool HaveDisplay();

}  // namespace os
