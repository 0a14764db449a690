// The subcommands of the quorvex host. Each takes the arguments after its own name and returns
// the process exit status: 0 when the work ran, 1 when it could not, 2 for a usage error.
#pragma once

#include <string>
#include <vector>

#include "platform/os/file_system.h"

namespace host {

using Arguments = std::vector<std::string>;

int ExpandCommand(const Arguments& args);
// As above, writing the file of -o through files.
int ExpandCommand(const Arguments& args, os::TFileSystem& files);
int RunCommand(const Arguments& args);
int CaptureCommand(const Arguments& args);
// The IDE window on folder and the project it holds; argc and argv are the program's own.
int WindowCommand(int argc, char** argv, const std::string& folder);

}  // namespace host
