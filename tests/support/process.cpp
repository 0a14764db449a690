/*
 * Starts a program with posix_spawn, gives it input and gathers what it writes. RunProcess lists
 * the child's descriptors as file actions, spawns it, closes its own copies of the child's ends,
 * and feeds and drains the pipes in a poll loop before it waits for the exit status. Pipe and
 * Terminal own their descriptors, so an exception closes them too, and close-on-exec keeps the
 * child from inheriting the spare ends. EnvironmentWithout and TempDir prepare the surroundings of
 * such a run.
 */
#include "support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

// Declared outside the namespace, so that it names the C library's own variable.
extern char** environ;

namespace testing_support {

namespace {

struct Pipe {
    int fd[2] = {-1, -1};
    Pipe() {
        if (::pipe2(fd, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    }
    ~Pipe() {
        for (int f : fd) {
            if (f >= 0) ::close(f);
        }
    }
    // The -1 left behind makes a second call, or the destructor, do nothing, and the poll loop
    // reads the sign as "still open".
    void Close(int end) {
        if (fd[end] >= 0) ::close(fd[end]);
        fd[end] = -1;
    }
};

// A terminal for the child's input, typed at from this side.
struct Terminal {
    int master = -1;
    int slave = -1;
    void Open() {
        if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
            throw std::runtime_error("openpty failed");
        ::fcntl(master, F_SETFD, FD_CLOEXEC);
        ::fcntl(slave, F_SETFD, FD_CLOEXEC);
    }
    // Types text, then the end of input, once the child alone holds its end.
    void Type(const std::string& text) {
        ::close(slave);
        slave = -1;
        // A terminal takes Ctrl-D as the end of input only at the start of a line; after "abc"
        // without a line end it would merely hand over "abc".
        const std::string typed = text + "\x04";
        if (::write(master, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size()))
            throw std::runtime_error("cannot type at the terminal");
    }
    ~Terminal() {
        for (int f : {master, slave}) {
            if (f >= 0) ::close(f);
        }
    }
};

}  // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& stdinText) {
    ProcessSetup setup;
    setup.stdinText = stdinText;
    return RunProcess(program, args, setup);
}

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const ProcessSetup& setup) {
    // A child that stops reading its input must fail the write here, not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    Pipe in, out, err;
    Terminal terminal;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (setup.terminalStdin) {
        terminal.Open();
        posix_spawn_file_actions_adddup2(&actions, terminal.slave, 0);
    } else {
        // The copy that dup2 makes at 0 does not carry close-on-exec, so it outlives the exec
        // while the original closes.
        posix_spawn_file_actions_adddup2(&actions, in.fd[0], 0);
    }
    Pipe gone;
    if (setup.closedStdout) {
        posix_spawn_file_actions_addclose(&actions, 1);
    } else if (setup.goneReader) {
        // With the read end closed before the spawn, the child's very first write already finds no
        // reader.
        gone.Close(0);
        posix_spawn_file_actions_adddup2(&actions, gone.fd[1], 1);
    } else if (!setup.stdoutFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, setup.stdoutFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    } else {
        posix_spawn_file_actions_adddup2(&actions, out.fd[1], 1);
    }
    posix_spawn_file_actions_adddup2(&actions, err.fd[1], 2);
    // File actions run in the order they were added: a relative stdoutFile is opened from the
    // test's folder, but a relative program path is looked up from the new one.
    if (!setup.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, setup.folder.c_str());

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    // Holds pointers into setup's strings, which must stay alive until the spawn. An environment
    // that is set but empty gives the child no variables, whereas an unset one passes on the
    // test's own.
    std::vector<char*> envp;
    if (setup.environment) {
        for (const std::string& entry : *setup.environment) {
            envp.push_back(const_cast<char*>(entry.c_str()));
        }
        envp.push_back(nullptr);
    }
    // The child starts with SIGPIPE as a shell would start it, not ignored as it is here.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Without this flag the signal set above has no effect.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(),
                                      setup.environment ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    gone.Close(1);
    // posix_spawn returns its error number rather than setting errno.
    if (spawned != 0) throw std::runtime_error("cannot start " + program);
    // Set before the child is given any input, so that whatever it holds of it counts.
    if (setup.dataLimit > 0) {
        // The soft and the hard limit are equal, so the child cannot simply raise the soft one
        // again.
        const rlimit limit{setup.dataLimit, setup.dataLimit};
        if (::prlimit(pid, RLIMIT_DATA, &limit, nullptr) != 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            throw std::runtime_error("cannot limit the memory of " + program);
        }
    }
    // While this process held the read end, a write to a child that has gone would not fail.
    in.Close(0);
    // The reads below meet the end of the output only when no write end is left, this process's
    // included. When standard output goes elsewhere, this was the last one, and the out pipe ends
    // at once.
    out.Close(1);
    err.Close(1);
    if (setup.terminalStdin) terminal.Type(setup.stdinText);

    // What goes to the child's input: the text once, or for ever in blocks of many copies.
    std::string feed = setup.terminalStdin ? "" : setup.stdinText;
    while (setup.endlessStdin && !feed.empty() && feed.size() < (1 << 16)) feed += feed;

    ProcessResult result;
    std::size_t written = 0;
    // With nothing to feed, the child sees the end of its input straight away.
    if (feed.empty()) in.Close(1);
    // Feed and drain together so that neither side can block the other on a full pipe.
    while (out.fd[0] >= 0 || err.fd[0] >= 0) {
        pollfd fds[3];
        int n = 0;
        if (in.fd[1] >= 0) fds[n++] = {in.fd[1], POLLOUT, 0};
        if (out.fd[0] >= 0) fds[n++] = {out.fd[0], POLLIN, 0};
        if (err.fd[0] >= 0) fds[n++] = {err.fd[0], POLLIN, 0};
        if (::poll(fds, n, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < n; ++i) {
            // poll also reports a hang-up or an error that was not asked for; the read or write
            // below then fails or returns 0, and that end is closed.
            if (fds[i].revents == 0) continue;
            if (fds[i].fd == in.fd[1]) {
                const ssize_t w = ::write(in.fd[1], feed.data() + written, feed.size() - written);
                if (w > 0) written += static_cast<std::size_t>(w);
                // Starting over before the next test keeps endless input open: only a failed
                // write, as when the child stops reading, closes it.
                if (setup.endlessStdin && written == feed.size()) written = 0;
                if (w < 0 || written == feed.size()) in.Close(1);
                continue;
            }
            char buffer[65536];
            const ssize_t r = ::read(fds[i].fd, buffer, sizeof buffer);
            const bool isOut = fds[i].fd == out.fd[0];
            if (r <= 0) {
                (isOut ? out : err).Close(0);
            } else {
                (isOut ? result.out : result.err).append(buffer, static_cast<std::size_t>(r));
            }
        }
    }
    // The child may have closed its output but still read on: its input ends with the test's.
    in.Close(1);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal has no exit status and gives -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::vector<std::string> EnvironmentWithout(const std::vector<std::string>& names) {
    std::vector<std::string> kept;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        // The whole name must match: leaving out "DISPLAY" drops "DISPLAY=:0" but keeps
        // "WAYLAND_DISPLAY=x".
        const std::string name = text.substr(0, text.find('='));
        if (std::find(names.begin(), names.end(), name) == names.end()) kept.push_back(text);
    }
    return kept;
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvex-test-XXXXXX").string();
    // mkdtemp replaces the six X in place, so the string itself becomes the new folder's name.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& name, const std::string& contents) const {
    const std::string path = path_ + "/" + name;
    // Replaces a file of that name; a folder within name must already exist, or the open fails and
    // the check below throws.
    std::ofstream file(path, std::ios::binary);
    file << contents;
    if (!file) throw std::runtime_error("cannot write " + path);
    return path;
}

}  // namespace testing_support
