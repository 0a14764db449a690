// Where the host finds its run-time parts: relative to its own program file, in the build tree
// as where it is installed.
#pragma once

#include <string>

namespace host {

// The package library, libQuorvex.so.
std::string PackagePath();
// The IDE window module, libquorvex_window.so.
std::string WindowModulePath();

}  // namespace host
