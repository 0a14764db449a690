// quorvex run killed in the middle of a save, at many moments: the next run opens the project,
// its source names each unit of the project file once, what the killed save left beside its
// targets is gone once that run ends, and the macro run again adds no line twice.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "platform/classlib/streams.h"
#include "platform/classlib/strings.h"
#include "platform/ide/project_source.h"
#include "platform/os/file_system.h"
#include "support/process.h"

extern char** environ;

namespace {

using testing_support::RunProcess;

constexpr int kUnits = 40;

// A macro that adds kUnits form units, named U1, U2, ..., to the project that is open.
std::string AddingMacro() {
    std::string text = "%%define bUnit\r\n%%ifdefS xScript\r\n";
    for (int i = 1; i <= kUnits; ++i) {
        const std::string n = std::to_string(i);
        text += "--CreateForm=Form,F" + n + ",U" + n + ",,bUnit+,cmAddToProject\r\n";
    }
    return text +
           "%%endifS\r\n"
           "%%ifdef bUnit\r\n"
           "%%ifndef xHeader\r\n#include \"%xCreatedUnit%.h\"\r\n%%endif\r\n"
           "%%ifdef xHeader\r\nclass T%xCreatedForm% : public TForm {};\r\n%%endif\r\n"
           "%%endif\r\n";
}

// Starts quorvex run on args, its output thrown away, and kills it with SIGKILL once files
// have been made or renamed in folder events times, or lets it end first; killed tells which.
// Nothing is timed: the moment is set by what the run has done.
void RunKilledAfter(const std::vector<std::string>& args, const std::string& folder, int events,
                    bool& killed) {
    killed = false;
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_TO), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const int stream : {0, 1, 2}) {
        posix_spawn_file_actions_addopen(&actions, stream, "/dev/null",
                                         stream ? O_WRONLY : O_RDONLY, 0);
    }
    std::vector<char*> argv{const_cast<char*>(QUORVEX_PATH)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, QUORVEX_PATH, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    const int ended = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    ASSERT_GE(ended, 0);

    int seen = 0;
    while (seen < events) {
        pollfd fds[2] = {{watch, POLLIN, 0}, {ended, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        if (fds[0].revents & POLLIN) {
            alignas(inotify_event) char buffer[4096];
            const ssize_t n = ::read(watch, buffer, sizeof buffer);
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                ++seen;
            }
        } else if (fds[1].revents & POLLIN) {
            break;
        }
    }
    killed = ::kill(pid, SIGKILL) == 0 && seen >= events;
    ::waitpid(pid, nullptr, 0);
    ::close(ended);
    ::close(watch);
}

std::string Read(const std::string& path) {
    return classlib::ReadWholeFile(path);
}

// Checks that the project file and the project source of folder agree, and gives how many
// units the project file lists.
std::size_t ExpectAgreement(const std::string& folder, const std::string& where) {
    SCOPED_TRACE(where);
    std::set<std::string> units;
    classlib::TStringList lines;
    lines.SetText(Read(folder + "/Demo.qvproj"));
    for (int i = 0; i < lines.Count(); ++i) {
        if (lines.Strings(i).starts_with("Unit=")) {
            const std::string unit = lines.Strings(i).substr(5);
            EXPECT_TRUE(units.insert(unit).second) << unit;
            EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/" + unit)) << unit;
        }
    }
    std::map<std::string, int> named;
    for (const ide::TUnitLines& unit : ide::NamedUnits(Read(folder + "/Demo.cpp"))) {
        EXPECT_TRUE(units.contains(unit.UnitFile)) << unit.UnitFile;
        EXPECT_EQ(++named[unit.UnitFile], 1) << unit.UnitFile;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        EXPECT_FALSE(os::IsTemporaryName(entry.path().filename().string())) << entry.path();
    }
    return units.size();
}

TEST(KilledRun, TheNextRunOpensAProjectWhoseFilesAgree) {
    testing_support::TempDir dir;
    const std::string project =
        dir.Write("project.mac",
                  "%%ifdefS xScript\r\n"
                  "--CreateProject=Demo.cpp,Demo.bpr,bProject+,cpApplication\r\n"
                  "%%endifS\r\n"
                  "#pragma hdrstop\r\nint main()\r\n{\r\n"
                  "    Application->Run();\r\n}\r\n");
    const std::string adding = dir.Write("adding.mac", AddingMacro());
    const std::string check = dir.Write("check.mac", "--IsProjectValid=valid\r\n");
    // What a run that is not killed gives each unit's file: a killed save may leave a unit's
    // file out of the project, but never one half made.
    const std::string whole = dir.Path() + "/whole";
    ASSERT_EQ(RunProcess(QUORVEX_PATH, {"run", project, "--project", whole}).status, 0);
    ASSERT_EQ(RunProcess(QUORVEX_PATH, {"run", adding, "--project", whole}).status, 0);
    // Kills spread from the first file the run makes until the run ends before its kill.
    bool killed = true;
    int events = 1;
    for (; killed; events += 5) {
        const std::string where = "killed after " + std::to_string(events) + " events";
        const std::string folder = dir.Path() + "/p" + std::to_string(events);
        ASSERT_EQ(RunProcess(QUORVEX_PATH, {"run", project, "--project", folder}).status, 0);
        ASSERT_NO_FATAL_FAILURE(
            RunKilledAfter({"run", adding, "--project", folder}, folder, events, killed));

        const auto next = RunProcess(QUORVEX_PATH, {"run", check, "--project", folder});
        EXPECT_EQ(next.status, 0) << where << ": " << next.err;
        EXPECT_EQ(next.err, "") << where;
        ExpectAgreement(folder, where);
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("U")) {
                EXPECT_EQ(Read(entry.path().string()), Read(whole + "/" + name))
                    << where << ": " << name;
            }
        }

        const auto again =
            RunProcess(QUORVEX_PATH, {"run", adding, "--project", folder, "--force", "--silent"});
        EXPECT_EQ(again.status, 0) << where << ": " << again.err;
        EXPECT_EQ(ExpectAgreement(folder, where + ", run again"), std::size_t{kUnits});
    }
}

}  // namespace
