// A stand-in for a program that another one starts: it notes the arguments it was given, so a
// test can tell that each arrived whole.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/process.h"

namespace testing_support {

// Writes an executable file called name into dir that, started, writes the count of its
// arguments and then each one, a line each, into args.txt in dir, whole or not at all.
// Returns its path.
std::string WriteArgumentRecorder(const TempDir& dir, const std::string& name);

// The lines the recorder in dir wrote, once it has run; waits for it up to 20 seconds.
std::optional<std::vector<std::string>> RecordedArguments(const TempDir& dir);

}  // namespace testing_support
