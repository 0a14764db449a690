// A save failed or stopped at each of its steps in turn, over a file system in memory: the next
// run opens the project, its source names each unit of the project once, nothing a save left
// beside its targets outlives that run, and the macro run again adds no line twice.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/zedodir.h"
#include "expert/package_module.h"
#include "platform/ide/ide.h"
#include "platform/ide/project_files.h"
#include "platform/ide/project_source.h"
#include "platform/os/failing_file_system.h"
#include "platform/os/memory_file_system.h"
#include "platform/ui/scripted_ui.h"
#include "support/process.h"

namespace {

using ::testing::IsEmpty;

const std::string kFolder = "/p";
const std::string kMacro = SAMPLES_DIR "/application.mac";
constexpr int kManyUnits = 8;

// Runs a macro against an IDE over files and saves what it made.
std::vector<ide::TSaveFailure> RunAndSave(ide::TIde& ide, os::TFileSystem& files,
                                          const std::string& macro) {
    ui::TScriptedUserInterface ui;
    const TEngineHost host{&ui, &ide, &PackageModule(), &files};
    RunMacro(host, macro, "test", nullptr);
    return ide.SaveAll();
}

// What a later macro adds to the sample's project: a unit with a form, and one without.
std::string AddingMacro(const testing_support::TempDir& dir) {
    return dir.Write("adding.mac",
                     "%%ifdefS xScript\r\n"
                     "--OpenProject=Demo.qvproj\r\n"
                     "--CreateForm=Form,Extra,Extra,,,cmAddToProject\r\n"
                     "--CreateFile=Tools,.cpp,,,cmAddToProject\r\n"
                     "%%endifS\r\n"
                     "// %xCreatedUnit%\r\n");
}

// A later macro that adds so many form units that the save makes most of their files listed.
std::string AddingManyMacro(const testing_support::TempDir& dir) {
    std::string text = "%%ifdefS xScript\r\n--OpenProject=Demo.qvproj\r\n";
    for (int i = 1; i <= kManyUnits; ++i) {
        const std::string n = std::to_string(i);
        text += "--CreateForm=Form,Extra" + n + ",Extra" + n + ",,,cmAddToProject\r\n";
    }
    return dir.Write("adding_many.mac", text + "%%endifS\r\n// %xCreatedUnit%\r\n");
}

std::vector<std::string> TemporariesIn(os::TFileSystem& files) {
    std::vector<std::string> left;
    for (const std::string& name : files.ListFolder(kFolder)) {
        if (os::IsTemporaryName(name)) left.push_back(name);
    }
    return left;
}

// What each file of the folder holds, by name, the lock file left out: no save writes it.
using TFiles = std::map<std::string, std::string>;
TFiles FilesIn(os::TFileSystem& files) {
    TFiles held;
    for (const std::string& name : files.ListFolder(kFolder)) {
        if (name != ide::kLockFileName) held[name] = files.ReadFile(kFolder + "/" + name, 1 << 20);
    }
    return held;
}

// What the files of the folder may hold once the next run has taken it after a save that was
// stopped: what they held before, or what the save gave them when nothing stopped it; never
// part of either.
struct TWholeFiles {
    TFiles Before;
    TFiles After;
};

// The next run: takes the folder and opens what the save left, as a run over the folder does,
// checks that every file is whole and the project's files agree, and ends as a run ends, by
// saving. False when there was no project to open: the save never came to its project file.
// complete: how many units the project must hold; 0 for any number.
bool ExpectTheNextRunAgrees(os::TFileSystem& files, const std::string& fault, std::size_t complete,
                            const TWholeFiles* whole = nullptr) {
    SCOPED_TRACE(fault);
    ide::TIde ide(kFolder, files);
    os::TLockHolder holder;
    EXPECT_TRUE(ide.TakeFolder(kFolder, holder));
    if (whole) {
        for (const auto& [name, bytes] : FilesIn(files)) {
            const auto before = whole->Before.find(name);
            const auto after = whole->After.find(name);
            EXPECT_TRUE((before != whole->Before.end() && before->second == bytes) ||
                        (after != whole->After.end() && after->second == bytes))
                << name << " holds neither what it held nor what the save gave it: " << bytes;
        }
    }
    if (files.Stat(kFolder + "/Demo.qvproj").Kind == os::TFileKind::Missing) return false;
    try {
        EXPECT_TRUE(ide.OpenProject("Demo.qvproj"));
    } catch (const classlib::Exception& e) {
        ADD_FAILURE() << e.Message();
        return true;
    }
    const ide::TProject& project = *ide.Project();
    std::set<std::string> units;
    std::set<std::string> forms;
    for (const auto& unit : project.Units) {
        units.insert(unit->FileName.substr(kFolder.size() + 1));
        if (unit->Form) forms.insert(unit->Form->Name());
        EXPECT_EQ(files.Stat(unit->FileName).Kind, os::TFileKind::Regular) << unit->FileName;
    }
    if (complete > 0) {
        EXPECT_EQ(units.size(), complete);
    }
    const std::string source = project.Source->Source->Text();
    std::map<std::string, int> named;
    for (const ide::TUnitLines& unit : ide::NamedUnits(source)) {
        EXPECT_TRUE(units.contains(unit.UnitFile)) << unit.UnitFile;
        EXPECT_EQ(++named[unit.UnitFile], 1) << unit.UnitFile;
    }
    std::map<std::string, int> created;
    for (std::size_t at = 0;
         (at = source.find("Application->CreateForm(__classid(T", at)) != std::string::npos;) {
        at += 35;
        const std::string form = source.substr(at, source.find(')', at) - at);
        EXPECT_TRUE(forms.contains(form)) << form;
        EXPECT_EQ(++created[form], 1) << form;
    }
    EXPECT_EQ(files.Stat(kFolder + "/Demo.bpr").Kind, os::TFileKind::Regular);
    EXPECT_THAT(ide.SaveAll(), IsEmpty());
    EXPECT_THAT(TemporariesIn(files), IsEmpty());
    return true;
}

struct TFault {
    const char* Name;
    std::optional<os::TFileStep> Kind;  // none: the save stops there, as a killed process does
    bool NamesKept = false;  // the power cut after a stop keeps every name made (or loses those
                             // made since their folder was synced)
};

// The save that fails: the first, which makes the sample's project, or a later one, which adds
// units to it.
struct TStage {
    const char* Name;
    std::string Adding;  // the macro that adds units; empty for the first save
    std::size_t Units;   // the project's once that save is done
};

TEST(SaveTransaction, AFailedOrStoppedSaveLeavesAProjectWhoseFilesAgree) {
    const testing_support::TempDir dir;
    const TStage stages[] = {{"making", "", 2},
                             {"adding", AddingMacro(dir), 4},
                             {"adding many", AddingManyMacro(dir), 2 + kManyUnits}};
    const TFault faults[] = {{"write", os::TFileStep::Write},
                             {"sync", os::TFileStep::Sync},
                             {"rename", os::TFileStep::Rename},
                             {"stop", std::nullopt},
                             {"stop, names kept", std::nullopt, true}};
    for (const TStage& stage : stages) {
        const bool adding = !stage.Adding.empty();
        const std::string faulted = adding ? stage.Adding : kMacro;
        const std::size_t units = stage.Units;
        // Runs what comes before the save that fails, and gives how many steps that save takes
        // when nothing fails.
        auto prepare = [&](os::TMemoryFileSystem& memory) {
            memory.MakeFolders(kFolder);
            if (!adding) return;
            ide::TIde ide(kFolder, memory);
            ASSERT_THAT(RunAndSave(ide, memory, kMacro), IsEmpty());
        };
        int steps = 0;
        TWholeFiles whole;
        {
            os::TMemoryFileSystem memory;
            prepare(memory);
            whole.Before = FilesIn(memory);
            os::TFailingFileSystem files(memory);
            {
                ide::TIde ide(kFolder, files);
                ASSERT_THAT(RunAndSave(ide, files, faulted), IsEmpty());
                steps = files.Steps();
            }
            whole.After = FilesIn(memory);
            ASSERT_TRUE(ExpectTheNextRunAgrees(files, stage.Name, units));
        }
        ASSERT_GT(steps, 9);  // every file staged, synced and renamed, and the folder synced

        for (const TFault& fault : faults) {
            for (int n = 1; n <= steps; ++n) {
                const std::string where =
                    std::string(stage.Name) + ", " + fault.Name + " at step " + std::to_string(n);
                os::TMemoryFileSystem memory;
                prepare(memory);
                os::TFailingFileSystem files(memory);
                {
                    ide::TIde ide(kFolder, files);
                    if (fault.Kind) {
                        files.FailStep(n, fault.Kind);
                    } else {
                        files.StopAt(n);
                    }
                    RunAndSave(ide, files, faulted);
                }
                if (fault.NamesKept) {
                    memory.CrashKeepingNames();
                } else if (!fault.Kind) {
                    memory.Crash();
                }
                // A failure leaves a save that wrote what it could, a project source without the
                // unit that failed included; a stop, only what the whole save would write.
                const bool opened =
                    ExpectTheNextRunAgrees(memory, where, 0, fault.Kind ? nullptr : &whole);
                EXPECT_TRUE(opened || !adding) << where;

                // The same macros again over what is there, with leave to replace the files a
                // save wrote before it came to the project file that would have held them.
                {
                    ide::TIde again(kFolder, memory);
                    if (opened) again.OpenProject("Demo.qvproj");
                    again.ReplaceUnheldFiles(true);
                    EXPECT_THAT(RunAndSave(again, memory, kMacro), IsEmpty()) << where;
                    if (adding) {
                        EXPECT_THAT(RunAndSave(again, memory, stage.Adding), IsEmpty()) << where;
                    }
                }
                EXPECT_TRUE(ExpectTheNextRunAgrees(memory, where + ", run again", units));
            }
        }
    }
}

}  // namespace
