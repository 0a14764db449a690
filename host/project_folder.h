// The folder a run works in: the IDE that puts new projects and units there, with the project
// saved there already open.
#pragma once

#include <memory>
#include <string>

#include "platform/ide/ide.h"
#include "platform/os/file_system.h"

namespace host {

// Makes folder through files when it is missing, and opens the project it holds, if any. Raises
// classlib::Exception with a message for a folder that cannot be made, one that holds more than one
// project, and a project that cannot be read.
std::unique_ptr<ide::TIde> OpenProjectFolder(const std::string& folder, os::TFileSystem& files);

// The full name of the project file folder holds, or empty when it holds none. Raises
// classlib::Exception for a folder that holds more than one.
std::string ProjectFileOf(const std::string& folder);

}  // namespace host
