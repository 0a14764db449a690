// Runs a program of the build as a child process, with an argument list and no shell, feeding
// its standard input and collecting what it writes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct ProcessResult {
    int status = -1;  // exit status, or -1 when the child did not exit normally
    std::string out;
    std::string err;
};

// How the child starts, beyond the pipes RunProcess collects from.
struct ProcessSetup {
    std::string stdinText;       // written to standard input, which is then closed
    bool endlessStdin = false;   // stdinText written again and again until the child stops reading
    bool terminalStdin = false;  // standard input is a terminal, stdinText typed at it, then the
                                 // end of input (Ctrl-D); stdinText must end with a line end
    std::string stdoutFile;      // standard output opened for writing on this file, not collected
    bool closedStdout = false;   // the child starts with no standard output at all
    bool goneReader = false;     // standard output is a pipe whose reader has gone
    std::size_t dataLimit = 0;   // non-zero: the most bytes of data memory the child may take
    std::string folder;          // the child's working folder, when not the test's
    // The child's whole environment, "NAME=value" entries, when not the test's.
    std::optional<std::vector<std::string>> environment;
};

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const ProcessSetup& setup);
// stdinText is written to the child's standard input, which is then closed.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& stdinText = "");

// This process's environment without the variables named.
std::vector<std::string> EnvironmentWithout(const std::vector<std::string>& names);

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    // Writes a file below the folder and returns its path.
    std::string Write(const std::string& name, const std::string& contents) const;

  private:
    std::string path_;
};

}  // namespace testing_support
