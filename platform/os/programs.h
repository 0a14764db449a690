// Other programs: finding one by name, starting one with an argument list, and the desktop's
// "open" of an address or a file. Nothing here ever builds a command line for a shell to cut
// into words: a path with spaces or shell characters reaches the program as the one argument
// it is.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os {

// Where a program is looked for: first one folder, then each folder of a search path written
// as PATH is (folders joined by ":"; an empty search path has no folders).
struct TProgramSearch {
    std::string FirstFolder;
    std::string SearchPath;

    // The running program's own folder, then this process's PATH.
    static TProgramSearch BesideThisProgram();
};

// The full path of the first executable file called name, or nothing.
std::optional<std::string> FindProgram(std::string_view name, const TProgramSearch& where);

// Starts program (a full path) with args and does not wait for it: it is nobody's child to
// reap and goes on when this process ends. Raises classlib::Exception naming program and the reason
// when it cannot be started.
void StartProgram(const std::string& program, const std::vector<std::string>& args);

// The desktop's "open" of target: an address, or a file, where a bare file name means a file
// in folder.
void DesktopOpen(const QString& target, const QString& folder);

}  // namespace os
