// The subcommands of the quorvex host. Each takes the arguments after its own name and returns
// the process exit status: 0 when the work ran, 1 when it could not, 2 for a usage error.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/os/file_system.h"

namespace host {

using Arguments = std::vector<std::string>;

// How each subcommand is called, for its own usage and the program's list of subcommands. A
// line after the first is indented to stand under the first line's options.
extern const std::string_view kCaptureSynopsis;
extern const std::string_view kExpandSynopsis;
extern const std::string_view kRunSynopsis;
// synopsis after lead, its later lines moved right by lead's width so that they stay in place.
std::string Synopsis(std::string_view lead, std::string_view synopsis);

int ExpandCommand(const Arguments& args);
// As above, writing the file of -o through files.
int ExpandCommand(const Arguments& args, os::TFileSystem& files);
int RunCommand(const Arguments& args);
int CaptureCommand(const Arguments& args);
// The IDE window on folder and the project it holds; argc and argv are the program's own.
int WindowCommand(int argc, char** argv, const std::string& folder);

}  // namespace host
