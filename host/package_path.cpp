/*
 * Appends paths fixed at compile time to the program's folder, without checking that the files
 * exist.
 */
#include "host/package_path.h"

#include "platform/os/loaded_library.h"

namespace host {

std::string PackagePath() {
    return os::ProgramFolder() + "/" + QUORVEX_PACKAGE_PATH;
}

std::string WindowModulePath() {
    return os::ProgramFolder() + "/" + QUORVEX_WINDOW_PATH;
}

}  // namespace host
