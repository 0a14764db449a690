// The form itself renamed in the designer, on a project a sample made: the name is carried
// through every file that names the form, and a later run finds the form by its new name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/classlib/streams.h"
#include "sample_project.h"
#include "support/process.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing_support::RunProcess;

using host_testing::RunSample;

std::string Read(const std::string& path) {
    return classlib::ReadWholeFile(path);
}

TEST(FormRename, TheFormsNewNameReachesEveryFileAndAReopen) {
    testing_support::TempDir dir;
    const std::string folder = dir.Path() + "/demo";
    const auto made = RunSample("application.mac", folder);
    ASSERT_EQ(made.status, 0) << made.err;

    const std::string rename = dir.Write("rename.mac",
                                         "--OpenForm=MainForm\r\n"
                                         "--FindFormComponent\r\n"
                                         "Name=MainWindow\r\n"
                                         "OnCreate=FormCreate\r\n"
                                         "--OpenForm=MainWindow\r\n"
                                         "--IsFormValid=found\r\n"
                                         "--MessageBox=[%found%],Renamed,MB_OK\r\n");
    const auto renamed = RunProcess(QUORVEX_PATH, {"run", rename, "--project", folder});
    ASSERT_EQ(renamed.status, 0) << renamed.err;
    EXPECT_EQ(renamed.err, "");
    EXPECT_THAT(renamed.out, HasSubstr("[true]\n"));

    EXPECT_EQ(Read(folder + "/Main.dfm"),
              "object MainWindow: TMainWindow\r\n"
              "  Caption = 'MainForm'\r\n"
              "  OnCreate = FormCreate\r\n"
              "end\r\n");
    const std::string header = Read(folder + "/Main.h");
    EXPECT_THAT(header, HasSubstr("class TMainWindow : public TForm\r\n"));
    EXPECT_THAT(header, HasSubstr("    __fastcall TMainWindow(TComponent* Owner);\r\n"));
    EXPECT_THAT(header, HasSubstr("extern PACKAGE TMainWindow *MainWindow;\r\n"));
    EXPECT_THAT(header, HasSubstr("#ifndef MainH\r\n"));  // the unit keeps its name
    const std::string unit = Read(folder + "/Main.cpp");
    EXPECT_THAT(unit, HasSubstr("#include \"Main.h\"\r\n"));
    EXPECT_THAT(unit, HasSubstr("TMainWindow *MainWindow;\r\n"));
    EXPECT_THAT(unit, HasSubstr("__fastcall TMainWindow::TMainWindow(TComponent* Owner)\r\n"));
    EXPECT_THAT(unit, HasSubstr("void __fastcall TMainWindow::FormCreate(TObject *Sender)\r\n"));
    EXPECT_THAT(unit, HasSubstr("TAboutBox *about"));  // another form's class is left alone
    EXPECT_THAT(unit, Not(HasSubstr("MainForm")));
    const std::string project = Read(folder + "/Demo.cpp");
    EXPECT_THAT(project, HasSubstr("USEFORM(\"Main.cpp\", MainWindow);\r\n"));
    EXPECT_THAT(project, HasSubstr("Application->CreateForm(__classid(TMainWindow), "
                                   "&MainWindow);\r\n"));
    EXPECT_THAT(project, Not(HasSubstr("MainForm")));
    EXPECT_THAT(Read(folder + "/Demo.qvproj"), HasSubstr("Form=Main.dfm\r\nAncestor=Form\r\n"));

    // Opened again, the form answers to its new name only, and its handlers go to its class.
    const std::string reopen = dir.Write("reopen.mac",
                                         "--OpenForm=MainForm\r\n"
                                         "--IsFormValid=old\r\n"
                                         "--OpenForm=MainWindow\r\n"
                                         "--IsFormValid=new\r\n"
                                         "--GetProp=OnCreate,handler\r\n"
                                         "OnShow=FormShow\r\n"
                                         "--MessageBox=[%old%][%new%][%handler%],Read,MB_OK\r\n");
    const auto again = RunProcess(QUORVEX_PATH, {"run", reopen, "--project", folder});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_THAT(again.out, HasSubstr("[][true][FormCreate]\n"));
    EXPECT_THAT(Read(folder + "/Main.cpp"),
                HasSubstr("void __fastcall TMainWindow::FormShow(TObject *Sender)\r\n"));
}

// A form takes no name another form of the project has: the run ends with the reason, and
// both forms keep their names in every file.
TEST(FormRename, ANameAnotherFormHasIsRefused) {
    testing_support::TempDir dir;
    const std::string folder = dir.Path() + "/demo";
    ASSERT_EQ(RunSample("application.mac", folder).status, 0);
    const std::string rename =
        dir.Write("rename.mac", "--OpenForm=AboutBox\r\n--FindFormComponent\r\nName=mainform\r\n");
    const auto run = RunProcess(QUORVEX_PATH, {"run", rename, "--project", folder});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("A form named mainform is in the IDE already"));
    EXPECT_THAT(Read(folder + "/About.dfm"), HasSubstr("object AboutBox: TAboutBox\r\n"));
    EXPECT_THAT(Read(folder + "/About.cpp"), HasSubstr("TAboutBox *AboutBox;\r\n"));
    EXPECT_THAT(Read(folder + "/Demo.cpp"), HasSubstr("USEFORM(\"About.cpp\", AboutBox);\r\n"));
}

}  // namespace
