// quorvex run --project: the host as the IDE makes a project from a sample into a folder,
// lists what it wrote, and opens it again in a later run.
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/classlib/streams.h"
#include "platform/os/disk_file_system.h"
#include "sample_project.h"
#include "support/process.h"
#include "written_files.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using testing_support::RunProcess;

using host_testing::RunSample;
using host_testing::WrittenFiles;

std::string Read(const std::string& path) {
    return classlib::ReadWholeFile(path);
}

TEST(RunProject, TheApplicationSampleMakesItsProjectInTheFolder) {
    testing_support::TempDir dir;
    const std::string folder = dir.Path() + "/fresh";
    const auto run = RunSample("application.mac", folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_THAT(WrittenFiles(run.out, folder),
                ElementsAre("create Main.cpp", "create Main.h", "create Main.dfm",
                            "create About.cpp", "create About.h", "create About.dfm",
                            "create Demo.cpp", "create Demo.bpr", "create Demo.qvproj"));

    const std::string project = Read(folder + "/Demo.cpp");
    EXPECT_THAT(project, HasSubstr("USERES(\"Demo.res\");\r\n"
                                   "USEFORM(\"Main.cpp\", MainForm);\r\n"
                                   "USEFORM(\"About.cpp\", AboutBox);\r\n"));
    EXPECT_THAT(project, HasSubstr("        Application->Title = \"Demo\";\r\n"
                                   "        Application->CreateForm(__classid(TMainForm), "
                                   "&MainForm);\r\n"
                                   "        Application->Run();\r\n"));
    EXPECT_THAT(project, Not(HasSubstr("TAboutBox")));  // shown on demand, never at start-up
    EXPECT_THAT(Read(folder + "/Main.h"), HasSubstr("class TMainForm : public TForm\r\n"));
    EXPECT_THAT(Read(folder + "/About.cpp"), HasSubstr("TAboutBox *AboutBox;\r\n"));
    EXPECT_EQ(Read(folder + "/Main.dfm"),
              "object MainForm: TMainForm\r\n"
              "  Caption = 'MainForm'\r\n"
              "end\r\n");

    // A second run opens the saved project: its units and forms are there, and nothing that
    // did not change is written again.
    const std::string reopen =
        dir.Write("reopen.mac",
                  "--IsProjectValid=project\r\n"
                  "--OpenForm=AboutBox\r\n"
                  "--IsFormValid=form\r\n"
                  "--EnsureUniqueName=nForm,nUnit,nDir\r\n"
                  "--MessageBox=[%project%][%form%][%nUnit%][%nForm%],Reopened,MB_OK\r\n");
    const auto again = RunProcess(QUORVEX_PATH, {"run", reopen, "--project", folder});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "=== Reopened ===\n[true][true][Unit1][Form1]\n[ OK ]\n> OK\n");
    EXPECT_EQ(again.err, "");
}

TEST(RunProject, TheConsoleSampleWritesItsNotesByteForByte) {
    testing_support::TempDir dir;
    const auto run = RunSample("console.mac", dir.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(WrittenFiles(run.out, dir.Path()),
                ElementsAre("create README.txt", "create Unit1.cpp", "create Hello.cpp",
                            "create Hello.bpr", "create Hello.qvproj"));
    EXPECT_EQ(Read(dir.Path() + "/README.txt"),
              "Hello is a console program. Build it, then run it.\r\n\r\n");
    EXPECT_THAT(Read(dir.Path() + "/Hello.cpp"), HasSubstr("#pragma hdrstop\r\n"
                                                           "USEUNIT(\"Unit1.cpp\");\r\n"));
}

TEST(RunProject, ARunThatCannotBeginOrFinishSaysWhyAndExitsOne) {
    testing_support::TempDir dir;
    dir.Write("a.qvproj", "[Project]\r\n");
    dir.Write("b.qvproj", "[Project]\r\n");
    const auto twoProjects = RunProcess(QUORVEX_PATH, {"run", "*BuiltIn", "--project", dir.Path()});
    EXPECT_EQ(twoProjects.status, 1);
    EXPECT_THAT(twoProjects.err, HasSubstr("holds more than one project"));
    EXPECT_EQ(twoProjects.out, "");

    const std::string underAFile = dir.Path() + "/a.qvproj/sub";
    const auto unmade = RunProcess(QUORVEX_PATH, {"run", "*BuiltIn", "--project", underAFile});
    EXPECT_EQ(unmade.status, 1);
    EXPECT_EQ(unmade.err.rfind("quorvex run: Cannot make folder " + underAFile + ": ", 0), 0u)
        << unmade.err;

    std::filesystem::remove(dir.Path() + "/b.qvproj");
    const auto broken = RunProcess(QUORVEX_PATH, {"run", "*BuiltIn", "--project", dir.Path()});
    EXPECT_EQ(broken.status, 1);
    EXPECT_THAT(broken.err, HasSubstr("a.qvproj"));
}

// The dialog sample places components, sets their properties through their editors and adds
// pages through the page control's verbs; the form file shows it all, nested as placed, and
// the unit has its handlers. Run from the folder above, with the project folder relative.
TEST(RunProject, TheDialogSampleBuildsItsFormAndHandlers) {
    testing_support::TempDir dir;
    testing_support::ProcessSetup setup;
    setup.folder = dir.Path();
    const auto run =
        RunProcess(QUORVEX_PATH, {"run", SAMPLES_DIR "/dialog.mac", "--project", "out"}, setup);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string folder = dir.Path() + "/out";
    const std::string form = Read(folder + "/Dialog.dfm");
    EXPECT_TRUE(
        form.starts_with("object SettingsDialog: TSettingsDialog\r\n"
                         "  BorderStyle = bsDialog\r\n"
                         "  Caption = 'Settings'\r\n"
                         "  Position = poScreenCenter\r\n"))
        << form;
    EXPECT_THAT(form, HasSubstr("  object Label1: TLabel\r\n"
                                "    Caption = '&Name:'\r\n"
                                "    FocusControl = edName\r\n"));
    EXPECT_THAT(form, HasSubstr("    object TabSheet3: TTabSheet\r\n"
                                "      Caption = 'About'\r\n"));
    EXPECT_THAT(form,
                HasSubstr("      object Image1: TImage\r\n"
                          "        Height = 32\r\n"
                          "        Left = 8\r\n"
                          "        Picture.Data = {\r\n"
                          "          055449636F6E00000100010020201000"));  // the package's icon
    EXPECT_THAT(form, HasSubstr("        Font.Style = [fsBold]\r\n"));
    EXPECT_THAT(form, HasSubstr("    object btnOk: TButton\r\n"
                                "      Caption = 'OK'\r\n"
                                "      Default = True\r\n"));
    EXPECT_THAT(form, HasSubstr("      OnClick = btnCancelClick\r\n"));
    EXPECT_THAT(Read(folder + "/Dialog.h"),
                HasSubstr("__published:\r\n"
                          "    void __fastcall btnOkClick(TObject *Sender);\r\n"
                          "    void __fastcall btnCancelClick(TObject *Sender);\r\n"
                          "private:\r\n"));
    EXPECT_THAT(Read(folder + "/Dialog.cpp"),
                HasSubstr("void __fastcall TSettingsDialog::btnCancelClick(TObject *Sender)\r\n"
                          "{\r\n}\r\n"));

    // Opened again, the components are there with what was set on them.
    const std::string read = dir.Write(
        "read.mac",
        "--OpenForm=SettingsDialog\r\n--FindComponent (Pages)\r\n--GetProp=ActivePage,page\r\n"
        "--FindComponent (btnOk)\r\n--GetProp=OnClick,handler\r\n"
        "--MessageBox=[%page%][%handler%],Read,MB_OK\r\n");
    const auto again = RunProcess(QUORVEX_PATH, {"run", read, "--project", "out"}, setup);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "=== Read ===\n[TabSheet1][btnOkClick]\n[ OK ]\n> OK\n");
}

// A value that a property editor refuses ends the run: the message says why, the status is 1,
// and what the run made up to then is saved all the same.
TEST(RunProject, ARefusedValueEndsTheRunAndKeepsWhatItMade) {
    testing_support::TempDir dir;
    const std::string macro = dir.Write("bad.mac",
                                        "--CreateProject=P.cpp,,,cpApplication\r\n"
                                        "--CreateForm=Form,Form1,Unit1,,,cmAddToProject\r\n"
                                        "--CreateComponent=TButton,,0,0,75,25\r\n"
                                        "Caption=Kept\r\n"
                                        "Left=abc\r\n"
                                        "--MessageBox=never,shown,MB_OK\r\n");
    const auto run = RunProcess(QUORVEX_PATH, {"run", macro, "--project", dir.Path() + "/p"});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("An exception occurred in the expert: Exception: 'abc' is not "
                                   "a valid integer value"));
    EXPECT_THAT(run.out, Not(HasSubstr("never")));
    EXPECT_THAT(Read(dir.Path() + "/p/Unit1.dfm"), HasSubstr("Caption = 'Kept'"));
    EXPECT_THAT(WrittenFiles(run.out, dir.Path() + "/p"),
                ElementsAre("create Unit1.cpp", "create Unit1.h", "create Unit1.dfm",
                            "create P.cpp", "create P.qvproj"));
}

// A run refuses a project another writer has, naming it, and leaves it as it was.
TEST(RunProject, AProjectAnotherWriterHasIsRefusedNamingIt) {
    testing_support::TempDir dir;
    ASSERT_EQ(RunSample("application.mac", dir.Path()).status, 0);
    const std::string before = Read(dir.Path() + "/Demo.cpp");
    os::TLockHolder holder;
    auto lock = os::DiskFileSystem().TryLock(dir.Path() + "/.qvlock", "quorvex window", holder);
    ASSERT_NE(lock, nullptr);
    const auto refused = RunProcess(
        QUORVEX_PATH, {"run", SAMPLES_DIR "/application.mac", "--project", dir.Path(), "--force"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "quorvex run: Cannot open project " + dir.Path() +
                               "/Demo.qvproj: the project in " + dir.Path() +
                               " is being written by \"quorvex window\" (process " +
                               std::to_string(::getpid()) + ")\n");
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(Read(dir.Path() + "/Demo.cpp"), before);

    lock.reset();
    const auto after = RunProcess(
        QUORVEX_PATH, {"run", SAMPLES_DIR "/application.mac", "--project", dir.Path(), "--silent"});
    EXPECT_EQ(after.status, 0) << after.err;
}

// What a killed save left beside its targets goes with the next run in the folder, also where
// the save never came to its project file.
TEST(RunProject, TheNextRunRemovesWhatAKilledSaveLeft) {
    // The project folder named in full, and relative to the run's folder, as a user names it.
    for (const bool relative : {false, true}) {
        testing_support::TempDir dir;
        const std::string folder = dir.Path() + "/p";
        std::filesystem::create_directory(folder);
        const std::string left = dir.Write("p/.qvsave-0a1b2c3d", "half a unit");
        const std::string kept = dir.Write("p/.qvsave-kept", "not a name a save gives");
        testing_support::ProcessSetup setup;
        setup.folder = dir.Path();
        const auto run = RunProcess(
            QUORVEX_PATH, {"run", "*BuiltIn", "--project", relative ? "p" : folder}, setup);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_FALSE(std::filesystem::exists(left)) << relative;
        EXPECT_TRUE(std::filesystem::exists(kept)) << relative;
    }
}

// A file the final save cannot write is named, the others are written, and the run ends with
// status 1: a folder stands where the unit would go, which no rename can replace.
TEST(RunProject, AFinalSaveThatFailsEndsWithStatusOne) {
    testing_support::TempDir dir;
    const std::string folder = dir.Path() + "/p";
    std::filesystem::create_directories(folder + "/Unit1.cpp");
    const std::string macro = dir.Write("unit.mac",
                                        "--CreateProject=P.cpp,,,cpApplication\r\n"
                                        "--CreateFile=Unit1,.cpp,,,cmAddToProject\r\n");
    const auto run = RunProcess(QUORVEX_PATH, {"run", macro, "--project", folder, "--force"});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr(folder + "/Unit1.cpp"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/P.cpp"));
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/Unit1.cpp"));
}

}  // namespace

// A unit that is a link to a file outside the project: a save would change a file the project
// does not hold, so it is a conflict; --force replaces the link, never what it leads to.
TEST(RunProject, AUnitLinkedOutsideTheProjectIsAConflictAndForceReplacesTheLink) {
    testing_support::TempDir dir;
    const std::string folder = dir.Path() + "/p";
    ASSERT_EQ(RunSample("dialog.mac", folder).status, 0);
    const std::string outside = dir.Path() + "/elsewhere.cpp";
    std::filesystem::rename(folder + "/Dialog.cpp", outside);
    std::filesystem::create_symlink(outside, folder + "/Dialog.cpp");
    const std::string before = Read(outside);
    const std::string handler = dir.Write("handler.mac",
                                          "--OpenForm=SettingsDialog\r\n"
                                          "--FindComponent (btnOk)\r\n"
                                          "OnClick=btnOkPressed\r\n");

    const auto refused = RunProcess(QUORVEX_PATH, {"run", handler, "--project", folder});
    EXPECT_EQ(refused.status, 1);
    EXPECT_THAT(refused.err, HasSubstr("a link to a file outside the project's folder"));
    EXPECT_THAT(refused.out, HasSubstr("conflict  " + folder + "/Dialog.cpp"));
    EXPECT_EQ(Read(outside), before);
    EXPECT_TRUE(std::filesystem::is_symlink(folder + "/Dialog.cpp"));

    const auto forced = RunProcess(QUORVEX_PATH, {"run", handler, "--project", folder, "--force"});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(Read(outside), before);
    EXPECT_FALSE(std::filesystem::is_symlink(folder + "/Dialog.cpp"));
    EXPECT_THAT(Read(folder + "/Dialog.cpp"), HasSubstr("TSettingsDialog::btnOkPressed("));
}
