// What the process does when memory mapped from a file goes away under it (another process
// shortened the file): without this it dies of SIGBUS with no word of why.
#pragma once

#include <string>

namespace os {

// From now on, a bus error writes message and a line end to standard error and ends the
// process with exit status 1. A later call replaces the message.
void ExitOnBusError(const std::string& message);

}  // namespace os
