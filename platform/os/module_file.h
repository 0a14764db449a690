// Which file a loaded module (a shared library or the program) was loaded from.
#pragma once

#include <string>

namespace os {

// The full path of the module that holds address, which must point into code or data of a
// loaded module; raises classlib::Exception when the loader cannot tell.
std::string ModuleFileName(const void* address);

}  // namespace os
