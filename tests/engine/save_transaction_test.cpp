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
#include "platform/ide/project_source.h"
#include "platform/os/failing_file_system.h"
#include "platform/os/memory_file_system.h"
#include "platform/ui/scripted_ui.h"
#include "support/process.h"

namespace {

using ::testing::IsEmpty;

const std::string kFolder = "/p";
const std::string kMacro = SAMPLES_DIR "/application.mac";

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

std::vector<std::string> TemporariesIn(os::TFileSystem& files) {
    std::vector<std::string> left;
    for (const std::string& name : files.ListFolder(kFolder)) {
        if (os::IsTemporaryName(name)) left.push_back(name);
    }
    return left;
}

// The next run: opens what the save left, as a run over the folder does, checks that the
// project's files agree, and ends as a run ends, by saving. False when there was no project to
// open: the save never came to its project file.
// complete: how many units the project must hold; 0 for any number.
bool ExpectTheNextRunAgrees(os::TFileSystem& files, const std::string& fault,
                            std::size_t complete) {
    SCOPED_TRACE(fault);
    ide::TIde ide(kFolder, files);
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
};

// The save that fails: the first, which makes the sample's project, or a later one, which adds
// units to it.
struct TStage {
    const char* Name;
    bool Adding;
};

TEST(SaveTransaction, AFailedOrStoppedSaveLeavesAProjectWhoseFilesAgree) {
    const testing_support::TempDir dir;
    const std::string adding = AddingMacro(dir);
    const TStage stages[] = {{"making", false}, {"adding", true}};
    const TFault faults[] = {{"write", os::TFileStep::Write},
                             {"sync", os::TFileStep::Sync},
                             {"rename", os::TFileStep::Rename},
                             {"stop", std::nullopt}};
    for (const TStage& stage : stages) {
        const std::string faulted = stage.Adding ? adding : kMacro;
        const std::size_t units = stage.Adding ? 4 : 2;
        // Runs what comes before the save that fails, and gives how many steps that save takes
        // when nothing fails.
        auto prepare = [&](os::TMemoryFileSystem& memory) {
            memory.MakeFolders(kFolder);
            if (!stage.Adding) return;
            ide::TIde ide(kFolder, memory);
            ASSERT_THAT(RunAndSave(ide, memory, kMacro), IsEmpty());
        };
        int steps = 0;
        {
            os::TMemoryFileSystem memory;
            prepare(memory);
            os::TFailingFileSystem files(memory);
            {
                ide::TIde ide(kFolder, files);
                ASSERT_THAT(RunAndSave(ide, files, faulted), IsEmpty());
                steps = files.Steps();
            }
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
                if (!fault.Kind) memory.Crash();
                const bool opened = ExpectTheNextRunAgrees(memory, where, 0);
                EXPECT_TRUE(opened || !stage.Adding) << where;

                // The same macros again over what is there, with leave to replace the files a
                // save wrote before it came to the project file that would have held them.
                {
                    ide::TIde again(kFolder, memory);
                    if (opened) again.OpenProject("Demo.qvproj");
                    again.ReplaceUnheldFiles(true);
                    EXPECT_THAT(RunAndSave(again, memory, kMacro), IsEmpty()) << where;
                    if (stage.Adding) {
                        EXPECT_THAT(RunAndSave(again, memory, adding), IsEmpty()) << where;
                    }
                }
                EXPECT_TRUE(ExpectTheNextRunAgrees(memory, where + ", run again", units));
            }
        }
    }
}

}  // namespace
