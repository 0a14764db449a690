// Saves through a write batch over memory: what each kind of target gets, the order of the
// steps, and what a save failed or stopped at each step leaves after a power cut.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <set>

#include "platform/classlib/exceptions.h"
#include "platform/os/comparing_file_system.h"
#include "platform/os/dry_run_file_system.h"
#include "platform/os/failing_file_system.h"
#include "platform/os/memory_file_system.h"
#include "platform/os/recording_file_system.h"
#include "platform/os/write_batch.h"

namespace {

using os::TFileKind;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What a write of "new" gives path: the message it is refused with, or empty.
std::string Outcome(os::TFileSystem& files, const std::string& path) {
    try {
        files.WriteFile(path, "new");
        return "";
    } catch (const classlib::EFCreateError& e) {
        return e.Message();
    }
}

std::string Contents(os::TFileSystem& files, const std::string& path) {
    try {
        return files.ReadFile(path, 1 << 20);
    } catch (const classlib::Exception&) {
        return "(none)";
    }
}

struct TTargetCase {
    const char* Name;
    std::function<void(os::TMemoryFileSystem&)> Setup;
    std::string Path;
    std::string Refusal;  // after "Cannot write file PATH: ", or empty when written
    TFileKind KindAfter;
    std::string ContentsAfter;  // of the target, a regular file
    // What a device does with bytes is known only once they are written.
    bool KnownBeforeWriting = true;
};

// Each case is also run through a dry run over the same files: it must refuse what the save
// refuses, and change nothing. The temporary name is short, so every name the folder takes
// saves.
TEST(WriteBatchTest, EachKindOfTargetIsWrittenOrRefusedWithItsReason) {
    const TTargetCase kCases[] = {
        {"missing", [](auto& m) { m.MakeFolders("/p"); }, "/p/f", "", TFileKind::Regular, "new"},
        {"regular", [](auto& m) { m.Put("/p/f", "old"); }, "/p/f", "", TFileKind::Regular, "new"},
        {"read-only",
         [](auto& m) {
             m.Put("/p/f", "old");
             m.SetWritable("/p/f", false);
         },
         "/p/f", "Permission denied", TFileKind::Regular, "old"},
        {"in a folder that takes no new names",
         [](auto& m) {
             m.Put("/p/f", "old");
             m.SetWritable("/p", false);
         },
         "/p/f", "", TFileKind::Regular, "new"},
        {"missing, in a folder that takes no new names",
         [](auto& m) {
             m.MakeFolders("/p");
             m.SetWritable("/p", false);
         },
         "/p/f", "Permission denied", TFileKind::Missing, "(none)"},
        {"the null device", [](auto& m) { m.PutDevice("/p/f", false); }, "/p/f", "",
         TFileKind::CharacterDevice, "(none)"},
        {"a full device", [](auto& m) { m.PutDevice("/p/f", true); }, "/p/f",
         "No space left on device", TFileKind::CharacterDevice, "(none)", false},
        {"a FIFO", [](auto& m) { m.PutSpecial("/p/f", TFileKind::Fifo); }, "/p/f", "it is a FIFO",
         TFileKind::Fifo, "(none)"},
        {"a socket", [](auto& m) { m.PutSpecial("/p/f", TFileKind::Socket); }, "/p/f",
         "it is a socket", TFileKind::Socket, "(none)"},
        {"a folder", [](auto& m) { m.MakeFolders("/p/f"); }, "/p/f", "Is a directory",
         TFileKind::Folder, "(none)"},
        {"a missing folder", [](auto& m) { m.MakeFolders("/p"); }, "/p/none/f",
         "No such file or directory", TFileKind::Missing, "(none)"},
        {"below a file", [](auto& m) { m.Put("/p/f", "old"); }, "/p/f/g", "Not a directory",
         TFileKind::Missing, "(none)"},
        {"a name as long as the folder takes",
         [](auto& m) {
             m.MakeFolders("/p");
             m.SetNameLimit(20);
         },
         "/p/" + std::string(20, 'n'), "", TFileKind::Regular, "new"},
        {"a name longer than the folder takes",
         [](auto& m) {
             m.MakeFolders("/p");
             m.SetNameLimit(20);
         },
         "/p/" + std::string(21, 'n'), "File name too long", TFileKind::Missing, "(none)"},
        {"a link that leads nowhere", [](auto& m) { m.PutLink("/p/f", "/p/gone"); }, "/p/f",
         "it is a link to /p/gone, which leads nowhere", TFileKind::Symlink, "(none)"},
    };
    for (const TTargetCase& c : kCases) {
        SCOPED_TRACE(c.Name);
        const std::string refused =
            c.Refusal.empty() ? "" : "Cannot write file " + c.Path + ": " + c.Refusal;
        os::TMemoryFileSystem memory;
        c.Setup(memory);
        os::TDryRunFileSystem dry(memory);
        EXPECT_EQ(Outcome(dry, c.Path), c.KnownBeforeWriting ? refused : "") << "dry run";
        EXPECT_EQ(Outcome(memory, c.Path), refused);
        EXPECT_EQ(memory.Stat(c.Path).Kind, c.KindAfter);
        EXPECT_EQ(Contents(memory, c.Path), c.ContentsAfter);
        for (const std::string& name : memory.ListFolder("/")) {
            for (const std::string& inside : memory.IsFolder("/" + name)
                                                 ? memory.ListFolder("/" + name)
                                                 : std::vector<std::string>{}) {
                EXPECT_FALSE(os::IsTemporaryName(inside)) << inside << " was left";
            }
        }
    }
}

TEST(WriteBatchTest, AReplacedFileKeepsItsModeAndEveryNameOfIt) {
    os::TMemoryFileSystem memory;
    memory.Put("/p/f", "old", 0640);
    memory.PutHardLink("/p/f", "/p/other");
    memory.WriteFile("/p/f", "new");
    EXPECT_EQ(memory.Stat("/p/f").Mode, 0640u);
    EXPECT_EQ(memory.ReadFile("/p/other", 100), "new");
    EXPECT_EQ(memory.Stat("/p/f").Links, 2u);

    memory.Put("/p/g", "old", 0600);
    memory.WriteFile("/p/g", "new");
    EXPECT_EQ(memory.Stat("/p/g").Mode, 0600u);
}

TEST(WriteBatchTest, ALinkIsFollowedAndKeptOrItselfReplaced) {
    os::TMemoryFileSystem memory;
    memory.Put("/p/real", "old");
    memory.PutLink("/p/near", "real");
    memory.Put("/outside/file", "outside");
    memory.PutLink("/p/far", "/outside/file");

    os::TComparingFileSystem told(memory);
    {
        os::TWriteBatch batch(told);
        EXPECT_EQ(batch.Stage("/p/near", "through"), "/p/real");
        EXPECT_EQ(batch.Stage("/p/far", "replaced", os::TLinkRule::Replace), "/p/far");
        batch.Commit();
    }
    EXPECT_EQ(memory.Stat("/p/near").Kind, TFileKind::Symlink);
    EXPECT_EQ(memory.ReadFile("/p/real", 100), "through");
    EXPECT_EQ(memory.Stat("/p/far").Kind, TFileKind::Regular);
    EXPECT_EQ(memory.ReadFile("/p/far", 100), "replaced");
    EXPECT_EQ(memory.ReadFile("/outside/file", 100), "outside");
    ASSERT_EQ(told.Changes().size(), 2u);
    EXPECT_EQ(told.Changes()[0].Path, "/p/real") << "the file written is the one told";
}

TEST(WriteBatchTest, WhetherAPathLiesInsideAFolderFollowsItsLinks) {
    os::TMemoryFileSystem memory;
    memory.Put("/p/real", "x");
    memory.Put("/outside/file", "x");
    memory.PutLink("/p/near", "real");
    memory.PutLink("/p/far", "/outside/file");
    memory.PutLink("/p/up", "../outside/file");
    memory.PutLink("/p/nowhere", "/outside/gone");
    memory.PutLink("/p/sub", "/outside");
    memory.PutLink("/prefix", "/p2");  // a name that starts as the folder does
    const struct {
        const char* Path;
        bool Inside;
    } kCases[] = {
        {"/p/real", true}, {"/p/new", true},       {"/p/near", true},      {"/p/far", false},
        {"/p/up", false},  {"/p/nowhere", false},  {"/p/sub/file", false}, {"/p/sub/new", false},
        {"/p2/x", false},  {"/p/x/../real", true},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(os::LiesInside(memory, c.Path, "/p"), c.Inside) << c.Path;
    }
}

TEST(WriteBatchTest, BytesOnDiskAlreadyAreNotWrittenButStillTold) {
    os::TMemoryFileSystem memory;
    memory.Put("/p/same", "same");
    os::TRecordingFileSystem steps(memory);
    os::TComparingFileSystem told(steps);
    told.WriteFile("/p/same", "same");
    EXPECT_THAT(steps.Steps(), IsEmpty());
    ASSERT_EQ(told.Changes().size(), 1u);
    EXPECT_EQ(told.Changes()[0].Outcome, os::TWriteOutcome::Identical);
}

TEST(WriteBatchTest, AFileStagedAgainGetsWhatWasStagedLast) {
    os::TMemoryFileSystem memory;
    memory.Put("/p/back", "as it was");
    os::TComparingFileSystem told(memory);
    os::TWriteBatch batch(told);
    batch.Stage("/p/back", "changed");
    batch.Stage("/p/back", "as it was");
    batch.Stage("/p/new", "first");
    batch.Stage("/p/new", "second");
    batch.Commit();
    EXPECT_EQ(memory.ReadFile("/p/back", 100), "as it was");
    EXPECT_EQ(memory.ReadFile("/p/new", 100), "second");
    EXPECT_THAT(memory.ListFolder("/p"), ElementsAre("back", "new"));
    ASSERT_EQ(told.Changes().size(), 2u);
    EXPECT_EQ(told.Changes()[0].Outcome, os::TWriteOutcome::Identical);
}

// The temporary names differ from run to run: each is told as "~".
std::vector<std::string> Steps(const os::TRecordingFileSystem& recording) {
    std::vector<std::string> steps;
    const std::regex temporary(R"(/p/\.qvsave-[0-9a-z]{8})");
    for (const std::string& step : recording.Steps()) {
        steps.push_back(std::regex_replace(step, temporary, "~"));
    }
    return steps;
}

TEST(WriteBatchTest, AllDataIsDurableBeforeAnyRenameAndEachGroupBeforeTheNext) {
    os::TMemoryFileSystem memory;
    memory.Put("/p/a", "old");
    os::TRecordingFileSystem recording(memory);
    os::TWriteBatch batch(recording);
    batch.Stage("/p/a", "a");
    batch.Stage("/p/b", "b");
    batch.Barrier();
    batch.Stage("/p/list", "a b");
    batch.Commit();
    EXPECT_THAT(Steps(recording),
                ElementsAre("create ~", "create ~", "create ~", "sync ~", "sync ~", "sync ~",
                            "rename ~ /p/a", "rename ~ /p/b", "sync folder /p", "rename ~ /p/list",
                            "sync folder /p"));
}

// A save of two files that change, new ones and a list of them staged after a barrier, as a
// project is saved: with one new file, or with so many in a folder the batch may list them in
// that most are made under their own names (one of them staged twice, as an edited file is).
struct TSave {
    const char* Name;
    int NewFiles;  // c1, c2, ...
    bool Listed;   // the batch may list new files in /p

    static void Setup(os::TMemoryFileSystem& memory) {
        memory.Put("/p/a", "old a");
        memory.Put("/p/b", "old b", 0640);
        memory.Put("/p/list", "old list");
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> files{"a", "b"};
        for (int i = 1; i <= NewFiles; ++i) files.push_back("c" + std::to_string(i));
        files.push_back("list");
        return files;
    }
    // Runs the save; the message of the failure, or empty. committed gets, for each file, "new"
    // when the batch says it put it in place, else "old".
    std::string Run(os::TFileSystem& files, std::vector<std::string>* committed = nullptr) const {
        os::TWriteBatch batch(files);
        if (Listed) batch.ListNewFilesIn("/p");
        std::string message;
        try {
            batch.Stage("/p/a", "new a");
            batch.Stage("/p/b", "new b");
            for (int i = 1; i <= NewFiles; ++i) {
                const std::string name = "c" + std::to_string(i);
                if (i == NewFiles - 1) batch.Stage("/p/" + name, "first " + name);
                batch.Stage("/p/" + name, "new " + name);
            }
            batch.Barrier();
            batch.Stage("/p/list", "new list");
            batch.Commit();
        } catch (const classlib::EFCreateError& e) {
            message = e.Message();
        }
        for (const std::string& name : Files()) {
            if (committed) committed->push_back(batch.Committed("/p/" + name) ? "new" : "old");
        }
        return message;
    }

    // Whether each file is as it was or as the save made it, whole, and the list new only when
    // all it lists are.
    void ExpectOldOrNew(os::TMemoryFileSystem& memory) const {
        std::string notNew;  // the files the save has not made new
        for (const std::string& name : Files()) {
            if (name == "list") continue;
            const std::string now = Contents(memory, "/p/" + name);
            EXPECT_THAT(now, testing::AnyOf(name.starts_with("c") ? "(none)" : "old " + name,
                                            "new " + name))
                << name;
            notNew += now.starts_with("new") ? "" : " " + name;
        }
        EXPECT_EQ(memory.Stat("/p/b").Mode, 0640u);
        if (Contents(memory, "/p/list") == "new list") {
            EXPECT_EQ(notNew, "") << "the list names files that are not there";
        } else {
            EXPECT_EQ(Contents(memory, "/p/list"), "old list");
        }
    }
};

const TSave kSaves[] = {{"one new file", 1, false},
                        {"many new files, not listed", 40, false},
                        {"many new files, listed", 40, true}};

std::vector<std::string> TemporariesIn(os::TFileSystem& files, const std::string& folder) {
    std::vector<std::string> left;
    for (const std::string& name : files.ListFolder(folder)) {
        if (os::IsTemporaryName(name)) left.push_back(name);
    }
    return left;
}

TEST(WriteBatchTest, ManyNewFilesAreMadeUnderTheirNamesOnlyOnceTheirListIsDurable) {
    const TSave& save = kSaves[2];
    os::TMemoryFileSystem memory;
    TSave::Setup(memory);
    os::TRecordingFileSystem recording(memory);
    ASSERT_EQ(save.Run(recording), "");
    const std::vector<std::string> steps = recording.Steps();
    // The index of the first step from from on that starts with prefix, or the end.
    const auto first = [&steps](const std::string& prefix, long from = 0) {
        return std::find_if(
                   steps.begin() + from, steps.end(),
                   [&prefix](const std::string& step) { return step.starts_with(prefix); }) -
               steps.begin();
    };
    const long end = static_cast<long>(steps.size());
    const long made = first("create /p/.qvsave-");
    long list = made;
    while (list < end && !steps[static_cast<std::size_t>(list)].ends_with(".new")) {
        list = first("create /p/.qvsave-", list + 1);
    }
    ASSERT_LT(list, end) << "no list was written";
    const std::string listPath = steps[static_cast<std::size_t>(list)].substr(7);
    const long durable = first("sync folder /p", first("sync " + listPath));
    const long removed = first("remove " + listPath);
    ASSERT_LT(durable, end);
    ASSERT_LT(removed, end);
    int underTheirNames = 0;
    for (int i = 1; i <= save.NewFiles; ++i) {
        const std::string file = "/p/c" + std::to_string(i);
        if (first("create " + file) == end) continue;  // written beside it and renamed
        ++underTheirNames;
        EXPECT_GT(first("create " + file), durable)
            << file << " was made before its list was durable";
        EXPECT_LT(first("sync " + file), removed) << file << " was not durable when its list went";
    }
    EXPECT_GT(underTheirNames, save.NewFiles / 2);
    EXPECT_LT(removed, first("rename ")) << "the list outlived the bytes it stood for";
    EXPECT_EQ(memory.ReadFile("/p/c39", 100), "new c39") << "staged twice: the last bytes";
    EXPECT_THAT(TemporariesIn(memory, "/p"), IsEmpty());
}

TEST(WriteBatchTest, ASaveStoppedAtAnyStepLeavesEachFileWholeAfterAPowerCut) {
    for (const TSave& save : kSaves) {
        int steps = 0;
        {
            os::TMemoryFileSystem memory;
            TSave::Setup(memory);
            os::TFailingFileSystem counting(memory);
            ASSERT_EQ(save.Run(counting), "");
            steps = counting.Steps();
        }
        ASSERT_GT(steps, 0);
        // One past the last step: the save runs whole, and the power goes right after it. The
        // power cut loses the names made since their folders were synced, or keeps them all.
        for (const bool keepNames : {false, true}) {
            for (int stop = 1; stop <= steps + 1; ++stop) {
                SCOPED_TRACE(std::string(save.Name) + ", stopped at step " + std::to_string(stop) +
                             (keepNames ? ", names kept" : ""));
                os::TMemoryFileSystem memory;
                TSave::Setup(memory);
                os::TFailingFileSystem failing(memory);
                failing.StopAt(stop);
                EXPECT_EQ(save.Run(failing).empty(), stop > steps);
                if (keepNames) {
                    memory.CrashKeepingNames();
                } else {
                    memory.Crash();
                }
                os::RemoveLeftovers(memory, "/p");  // as the next writer of the folder does
                save.ExpectOldOrNew(memory);
                EXPECT_THAT(TemporariesIn(memory, "/p"), IsEmpty());
                if (stop > steps) {
                    EXPECT_EQ(Contents(memory, "/p/list"), "new list");
                }
            }
        }
    }
}

TEST(WriteBatchTest, ASaveFailedAtAnyStepNamesAFileAndLeavesNoTemporaryFile) {
    for (const TSave& save : kSaves) {
        for (const auto kind : {os::TFileStep::Write, os::TFileStep::Sync, os::TFileStep::Rename}) {
            for (int nth = 1;; ++nth) {
                SCOPED_TRACE(std::string(save.Name) + ", step " + std::to_string(nth) +
                             " of kind " + std::to_string(static_cast<int>(kind)));
                os::TMemoryFileSystem memory;
                TSave::Setup(memory);
                os::TFailingFileSystem failing(memory);
                failing.FailStep(nth, kind);
                std::vector<std::string> committed;
                const std::string message = save.Run(failing, &committed);
                if (failing.Failed().empty()) break;  // past the last step of that kind
                std::vector<std::string> onDisk;
                for (const std::string& name : save.Files()) {
                    onDisk.push_back(Contents(memory, "/p/" + name).starts_with("new") ? "new"
                                                                                       : "old");
                }
                EXPECT_EQ(committed, onDisk) << "the batch tells which files it put in place";
                EXPECT_THAT(message,
                            testing::MatchesRegex(
                                "Cannot write file /p(/a|/b|/c[0-9]+|/list)?: No space left on "
                                "device"));
                save.ExpectOldOrNew(memory);
                EXPECT_THAT(TemporariesIn(memory, "/p"), IsEmpty());
            }
        }
    }
}

// What the next writer of a folder does with the list a save stopped right after making it
// durable left, whole or cut short at any byte (as a power cut before it was durable leaves
// it): a whole list's files go and the files written beside their targets stay; a list cut
// short names nothing, as no file of it was made before it was durable.
TEST(WriteBatchTest, ALeftListRemovesWhatItNamesOnlyWhenWhole) {
    const TSave& save = kSaves[2];
    // The steps of the save, to stop it right after the folder sync that makes its list durable.
    int stop = 0;
    std::set<std::string> madeListed;
    {
        os::TMemoryFileSystem memory;
        TSave::Setup(memory);
        os::TFailingFileSystem counting(memory);
        os::TRecordingFileSystem recording(counting);
        ASSERT_EQ(save.Run(recording), "");
        // The new files made under their own names: those the list names.
        for (const std::string& step : recording.Steps()) {
            if (step.starts_with("create /p/c")) madeListed.insert(step.substr(10));
        }
        ASSERT_FALSE(madeListed.empty());
        bool listed = false;
        for (const std::string& step : recording.Steps()) {
            if (step.starts_with("remove ")) continue;  // not a step that fails
            ++stop;
            listed = listed || (step.starts_with("sync /p/.qvsave-") && step.ends_with(".new"));
            if (listed && step == "sync folder /p") break;
        }
        ASSERT_TRUE(listed);
    }
    os::TMemoryFileSystem stopped;
    TSave::Setup(stopped);
    {
        os::TFailingFileSystem failing(stopped);
        failing.StopAt(stop + 1);
        save.Run(failing);
    }
    stopped.Crash();
    std::string list;
    for (const std::string& name : stopped.ListFolder("/p")) {
        if (os::IsNewFileListName(name)) list = "/p/" + name;
    }
    ASSERT_FALSE(list.empty());
    const std::string whole = stopped.ReadFile(list, 1 << 20);
    for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
        SCOPED_TRACE("the list cut to " + std::to_string(cut) + " bytes");
        os::TMemoryFileSystem memory;
        TSave::Setup(memory);
        memory.Put(list, whole.substr(0, cut));
        // As if the save had gone on to make every new file before it stopped.
        for (int i = 1; i <= save.NewFiles; ++i) {
            memory.Put("/p/c" + std::to_string(i), "made c" + std::to_string(i));
        }
        memory.Put("/p/.qvsave-0a1b2c3d", "beside a target");
        memory.Put("/p/.qvsave-kept", "not a name a save gives");
        {
            // The list stays until what it names is gone for good: a crash now would see it.
            os::TFailingFileSystem failing(memory);
            failing.FailStep(1, os::TFileStep::Sync);
            os::RemoveLeftovers(failing, "/p");
            EXPECT_EQ(memory.Stat(list).Kind,
                      cut == whole.size() ? TFileKind::Regular : TFileKind::Missing);
        }
        os::RemoveLeftovers(memory, "/p");
        for (int i = 1; i <= save.NewFiles; ++i) {
            const std::string name = "c" + std::to_string(i);
            const bool named = cut == whole.size() && madeListed.contains(name);
            EXPECT_EQ(memory.Stat("/p/" + name).Kind,
                      named ? TFileKind::Missing : TFileKind::Regular)
                << name;
        }
        EXPECT_THAT(memory.ListFolder("/p"),
                    testing::IsSupersetOf({".qvsave-kept", "a", "b", "c1", "list"}));
        EXPECT_THAT(TemporariesIn(memory, "/p"), IsEmpty());
    }
}

}  // namespace
