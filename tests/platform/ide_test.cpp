// The IDE stand-in on its own: what it asks creators and when it commits, the lines it keeps in
// a project source, saving through the file system and reading a saved project back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/classlib/exceptions.h"
#include "platform/classlib/streams.h"
#include "platform/ide/editor.h"
#include "platform/ide/ide.h"
#include "platform/ide/project_source.h"
#include "platform/os/disk_file_system.h"
#include "platform/os/failing_file_system.h"
#include "platform/os/recording_file_system.h"
#include "support/process.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// A creator that notes every question in order and can raise at one of them.
class RecordingCreator : public ide::TIModuleCreatorEx, public ide::TIProjectCreatorEx {
  public:
    // The form name defaults to "Form1". An empty form leaves the naming to the IDE when the
    // creator goes through ModuleCreateEx, and gives a unit without a form when it goes through
    // ModuleCreate.
    explicit RecordingCreator(std::string unit, std::string form = "Form1")
        : unit_(std::move(unit)), form_(std::move(form)) {}
    ~RecordingCreator() override = default;

    // Each answer uses the comma operator: the question is noted first, so a raise in Note leaves
    // before any answer is given.
    bool GetExisting() override { return Note("Existing"), Existing; }
    std::string GetAncestorName() override { return Note("GetAncestorName"), Ancestor; }
    std::string GetFileName() override { return Note("GetFileName"), unit_ + ".cpp"; }
    std::string GetFileSystem() override { return Note("GetFileSystem"), ""; }
    std::string GetFormName() override { return Note("GetFormName"), form_; }
    std::string NewModuleSource(const std::string& unit, const std::string& form,
                                const std::string& ancestor) override {
        Note("NewModuleSource " + unit + " " + form + " " + ancestor);
        return "source of " + unit;
    }
    // GetFormComponent hands out a counted interface, so the root is released before Note runs.
    // Note may raise here, and a root still held would then show up in the live count that
    // TearDown checks.
    void FormCreated(ide::TIFormInterface* form) override {
        ide::TIComponentInterface* root = form->GetFormComponent();
        std::string name;
        root->GetPropValueByName("Name", name);
        root->Release();
        Note("FormCreated " + name);
    }
    std::string GetIntfName() override { return Note("GetIntfName"), unit_ + ".h"; }
    std::string NewIntfSource(const std::string& unit, const std::string&,
                              const std::string&) override {
        Note("NewIntfSource " + unit);
        return "header of " + unit;
    }
    std::string NewProjectSource(const std::string& project) override {
        Note("NewProjectSource " + project);
        return ProjectSource;
    }
    void NewDefaultModule() override { Note("NewDefaultModule"); }
    // Only the last part of the path is noted, since the folder is a temporary one whose name
    // differs from run to run.
    void NewProjectResource(ide::TIModuleInterface* module) override {
        Note("NewProjectResource " +
             std::filesystem::path(module->GetFileName()).filename().string());
    }
    std::string GetOptionName() override { return Note("GetOptionName"), unit_ + ".bpr"; }
    std::string NewOptionSource(const std::string& project) override {
        Note("NewOptionSource " + project);
        return "options";
    }

    // Holds the questions with their arguments in the order they came. Tests compare it whole or
    // pick an entry by its position, so a question added or moved in the IDE changes what they
    // see.
    std::vector<std::string> Asked;
    // Holds both places where unit lines can go: the hdrstop line for USEUNIT and USEFORM, and the
    // Application->Run() line for CreateForm.
    std::string ProjectSource =
        "#pragma hdrstop\r\nint main()\r\n{\r\n  Application->Run();\r\n}\r\n";
    // Matched as a prefix, so "NewIntfSource" also stops at "NewIntfSource Unit1". While empty,
    // nothing is raised.
    std::string RaiseAt;  // a question's first word
    // When true, the IDE takes the unit from files already on disk instead of asking for new
    // sources.
    bool Existing = false;
    // Left empty, the IDE uses the ancestor "Form", as the expected "NewModuleSource Unit2 Form1
    // Form" shows.
    std::string Ancestor;

  private:
    // The question is recorded before the raise, so the one that failed is still the last entry in
    // Asked.
    void Note(const std::string& question) {
        Asked.push_back(question);
        if (!RaiseAt.empty() && question.starts_with(RaiseAt)) throw classlib::Exception("raised");
    }
    std::string unit_;
    std::string form_;
};

// Runs the IDE on a temporary folder through two file system layers: Files can make a write fail,
// and behind it Disk records what reaches the real disk. The members are declared in the order
// they depend on each other; destruction runs backwards, so the IDE goes first and the folder
// last.
class IdeTest : public ::testing::Test {
  protected:
    // Every interface the IDE hands out must be released by the end of a test, which is why most
    // creations end in ->Release() at once.
    void TearDown() override { EXPECT_EQ(Ide.LiveInterfaces(), 0); }

    // The creator is a local that dies when this returns, so all its questions have to be asked
    // inside the ProjectCreate call.
    void NewProject() {
        RecordingCreator creator("Project1");
        Ide.ProjectCreate(&creator, ide::cpApplication)->Release();
    }
    // The flags leave out cmMarkModified: a unit made from new sources is saved without it.
    void NewFormUnit(const std::string& unit, const std::string& form) {
        RecordingCreator creator(unit, form);
        Ide.ModuleCreateEx(&creator, ide::cmAddToProject)->Release();
    }
    // Reads from the real disk rather than through the IDE, so it shows what was saved and not
    // what a buffer holds.
    std::string Read(const std::string& name) const {
        return classlib::ReadWholeFile(Dir.Path() + "/" + name);
    }

    testing_support::TempDir Dir;
    os::TRecordingFileSystem Disk{os::DiskFileSystem()};
    os::TFailingFileSystem Files{Disk};
    ide::TIde Ide{Dir.Path(), Files};
};

// The two complete lists fix the order for a project and for a unit with a form. In both, the file
// names are settled before any source is asked for, and the calls that pass a finished object,
// NewProjectResource and FormCreated, come last.
TEST_F(IdeTest, CreationAsksEveryQuestionInOneOrderBeforeItCommits) {
    RecordingCreator project("Project1");
    Ide.ProjectCreate(&project, ide::cpApplication)->Release();
    EXPECT_THAT(project.Asked,
                ElementsAre("Existing", "GetFileName", "GetOptionName", "GetFileSystem",
                            "NewProjectSource Project1", "NewOptionSource Project1",
                            "NewDefaultModule", "NewProjectResource Project1.cpp"));

    // The form name is given empty to show that GetFormName is still asked and that the IDE then
    // fills in Form1 before it asks for the source.
    RecordingCreator unit("Unit2", "");
    ide::TIModuleInterface* module = Ide.ModuleCreateEx(&unit, ide::cmAddToProject);
    EXPECT_THAT(unit.Asked,
                ElementsAre("Existing", "GetFileName", "GetIntfName", "GetFileSystem",
                            "GetAncestorName", "GetFormName", "NewModuleSource Unit2 Form1 Form",
                            "NewIntfSource Unit2", "FormCreated Form1"));
    // The creator answered with the bare name Unit2.cpp; the module reports it completed with the
    // project's folder.
    EXPECT_EQ(module->GetFileName(), Dir.Path() + "/Unit2.cpp");
    module->Release();
}

// Whichever question raises, the exception comes out of the call and nothing is half made.
TEST_F(IdeTest, AnExceptionAtAnyQuestionLeavesNoUnit) {
    NewProject();
    // A copy and not a reference, since the same buffer is read again after each failed creation.
    const std::string before = Ide.Project()->Source->Source->Text();
    // The questions run from the first one that can spoil the unit to FormCreated, by which time
    // the sources and the form exist. Undoing is therefore tested with nothing made and with
    // nearly everything made.
    for (const char* question :
         {"GetFileName", "GetFormName", "NewModuleSource", "NewIntfSource", "FormCreated"}) {
        RecordingCreator unit("Unit1");
        unit.RaiseAt = question;
        // A call that raises returns no interface, so there is nothing to release here.
        EXPECT_THROW(Ide.ModuleCreateEx(&unit, ide::cmAddToProject), classlib::Exception)
            << question;
        EXPECT_THAT(Ide.Project()->Units, IsEmpty()) << question;
        EXPECT_EQ(Ide.Project()->Source->Source->Text(), before) << question;
    }
    // SaveAll returns the list of failures, so empty means that nothing failed. The two checks
    // after it show that no half-made unit was waiting to be written either.
    EXPECT_THAT(Ide.SaveAll(), IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(Dir.Path() + "/Unit1.cpp"));
    EXPECT_FALSE(std::filesystem::exists(Dir.Path() + "/Unit1.h"));
}

// Each case expects the whole message, since it has to tell the user which file is at fault and
// why. No project is open here, so names are resolved against the IDE's own folder.
TEST_F(IdeTest, UnusableFileNamesAreRefusedWithTheReason) {
    // Only a form file is put on disk. The creator asks for Mine.cpp, so a refusal shows that the
    // names derived from the unit are checked as well.
    Dir.Write("Mine.dfm", "not the IDE's");
    const struct {
        // The creator appends ".cpp", so an empty name reaches the IDE as ".cpp".
        std::string Unit;
        std::string Message;
    } kCases[] = {
        {"", "Cannot create a unit from the file name \".cpp\": it names no unit"},
        {"/no/such/Unit1",
         "Cannot create file /no/such/Unit1.cpp: the folder /no/such does not exist"},
        {"Mine", "Cannot create file " + Dir.Path() +
                     "/Mine.dfm: a file of that name is on disk, and the project does not hold "
                     "it"},
    };
    for (const auto& c : kCases) {
        RecordingCreator unit(c.Unit);
        try {
            Ide.ModuleCreateEx(&unit, 0);
            // Reached only when no exception came. ADD_FAILURE records the failure and does not
            // throw, so the catch below never mistakes it for a refusal.
            ADD_FAILURE() << c.Unit << " was accepted";
        } catch (const classlib::Exception& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
    EXPECT_EQ(Read("Mine.dfm"), "not the IDE's");
}

// A creation over files on disk that the project does not hold names them all, and goes
// through only when they may be replaced.
TEST_F(IdeTest, FilesTheProjectDoesNotHoldAreRefusedUnlessTheyMayBeReplaced) {
    // The header and the form file are in the way while Unit1.cpp is not, so a check that stopped
    // at the first clash, or looked only at the source, would give a shorter list.
    Dir.Write("Unit1.h", "someone's header");
    Dir.Write("Unit1.dfm", "someone's form");
    RecordingCreator unit("Unit1");
    EXPECT_THROW(Ide.ModuleCreateEx(&unit, 0), classlib::EFCreateError);
    // The second refusal meets the same two files; the list below still has each of them once.
    EXPECT_THROW(Ide.ModuleCreateEx(&unit, 0), classlib::EFCreateError);
    EXPECT_THAT(Ide.RefusedFiles(),
                ElementsAre(Dir.Path() + "/Unit1.h", Dir.Path() + "/Unit1.dfm"));
    // A refused creation leaves nothing to save, so the header on disk keeps its text.
    EXPECT_THAT(Ide.SaveAll(), IsEmpty());
    EXPECT_EQ(Read("Unit1.h"), "someone's header");

    Ide.ReplaceUnheldFiles(true);
    RecordingCreator replacing("Unit1");
    // No project is open, so the unit is held on its own; SaveAll writes it all the same.
    Ide.ModuleCreateEx(&replacing, ide::cmMarkModified)->Release();
    EXPECT_THAT(Ide.SaveAll(), IsEmpty());
    EXPECT_EQ(Read("Unit1.h"), "header of Unit1");
    EXPECT_THAT(Read("Unit1.dfm"), HasSubstr("object Form1: TForm1"));
    // The creation that was allowed to replace the files neither added to the list of refused
    // files nor emptied it.
    EXPECT_EQ(Ide.RefusedFiles().size(), 2u);
}

// One call of AddUnitLines: the source before, the units to add and the whole source expected
// after. In each unit the members are the file, the form and whether it is the main form; an empty
// form gives a USEUNIT line and no CreateForm line.
struct UnitLinesCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* Name;
    const char* Source;
    std::vector<ide::TUnitLines> Units;
    const char* Expected;
};

// Needs no IDE and no folder, since AddUnitLines works on text alone.
class UnitLinesTest : public ::testing::TestWithParam<UnitLinesCase> {};

TEST_P(UnitLinesTest, TheUnitGetsItsLinesWhereTheSourceHasAnchors) {
    EXPECT_EQ(ide::AddUnitLines(GetParam().Source, GetParam().Units), GetParam().Expected);
}

// The rules the cases pin down: a USE line goes after the last USE line there is, or else after
// hdrstop; CreateForm goes before Application->Run(), and for a main form before the first
// CreateForm. New lines copy the indentation and line end of the line they attach to, with CRLF
// where the source has no line end at all. In the escaping case a"b\.cpp is written as a\"b\\.cpp,
// as a C++ string needs. A source without anchors comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Sources, UnitLinesTest,
    ::testing::Values(
        UnitLinesCase{
            "FormAfterLastUse",
            "USERES(\"P.res\");\r\nUSEFORM(\"A.cpp\", A);\r\nx\r\n  Application->Run();\r\n",
            {{"B.cpp", "FormB", false}},
            "USERES(\"P.res\");\r\nUSEFORM(\"A.cpp\", A);\r\nUSEFORM(\"B.cpp\", FormB);\r\n"
            "x\r\n  Application->CreateForm(__classid(TFormB), &FormB);\r\n"
            "  Application->Run();\r\n"},
        UnitLinesCase{"UnitAfterHdrstop",
                      "#pragma hdrstop\nint main() {}\n",
                      {{"sub/U.cpp", "", false}},
                      "#pragma hdrstop\nUSEUNIT(\"sub/U.cpp\");\nint main() {}\n"},
        UnitLinesCase{"MainFormFirst",
                      "#pragma hdrstop\r\n Application->CreateForm(__classid(TA), &A);\r\n"
                      " Application->Run();\r\n",
                      {{"M.cpp", "M", true}},
                      "#pragma hdrstop\r\nUSEFORM(\"M.cpp\", M);\r\n"
                      " Application->CreateForm(__classid(TM), &M);\r\n"
                      " Application->CreateForm(__classid(TA), &A);\r\n Application->Run();\r\n"},
        UnitLinesCase{"LastLineWithoutLineEnd",
                      "USEUNIT(\"A.cpp\");",
                      {{"B.cpp", "", false}},
                      "USEUNIT(\"A.cpp\");\r\nUSEUNIT(\"B.cpp\");\r\n"},
        UnitLinesCase{"QuotesInTheNameEscaped",
                      "#pragma hdrstop\r\n",
                      {{"a\"b\\.cpp", "", false}},
                      "#pragma hdrstop\r\nUSEUNIT(\"a\\\"b\\\\.cpp\");\r\n"},
        UnitLinesCase{"UseLinesAfterHdrstop",
                      "#pragma hdrstop\r\nUSERES(\"P.res\");\r\nint x;\r\n",
                      {{"B.cpp", "", false}},
                      "#pragma hdrstop\r\nUSERES(\"P.res\");\r\nUSEUNIT(\"B.cpp\");\r\nint x;\r\n"},
        UnitLinesCase{"AUseLineBeforeHdrstopStillWins",
                      "USEUNIT(\"A.cpp\");\r\n#pragma hdrstop\r\n",
                      {{"B.cpp", "", false}},
                      "USEUNIT(\"A.cpp\");\r\nUSEUNIT(\"B.cpp\");\r\n#pragma hdrstop\r\n"},
        UnitLinesCase{"OnlyCapitalUseWordsWithTheirParenthesisAreUseLines",
                      "#pragma hdrstop\r\nUSE(\"a\");\r\nUSEFORMS;\r\nuseunit(\"b\");\r\n",
                      {{"B.cpp", "", false}},
                      "#pragma hdrstop\r\nUSEUNIT(\"B.cpp\");\r\nUSE(\"a\");\r\nUSEFORMS;\r\n"
                      "useunit(\"b\");\r\n"},
        UnitLinesCase{"IndentedAnchorsGiveTheirIndentation",
                      "  #pragma hdrstop\r\n",
                      {{"B.cpp", "", false}},
                      "  #pragma hdrstop\r\n  USEUNIT(\"B.cpp\");\r\n"},
        UnitLinesCase{"NoAnchorsNoLines",
                      "int main() {}\r\n",
                      {{"B.cpp", "FormB", false}},
                      "int main() {}\r\n"},
        UnitLinesCase{"LinesThereAlreadyAreNotAddedAgain",
                      "#pragma hdrstop\r\nUSEFORM(\"B.cpp\", FormB);\r\n"
                      "  Application->CreateForm(__classid(TFormB), &FormB);\r\n"
                      "  Application->Run();\r\n",
                      {{"B.cpp", "FormB", false}, {"C.cpp", "", false}, {"C.cpp", "", false}},
                      "#pragma hdrstop\r\nUSEFORM(\"B.cpp\", FormB);\r\nUSEUNIT(\"C.cpp\");\r\n"
                      "  Application->CreateForm(__classid(TFormB), &FormB);\r\n"
                      "  Application->Run();\r\n"}),
    [](const auto& test) { return std::string(test.param.Name); });

// Many units at once give the source that one unit after the other gives, main forms too.
TEST(UnitLines, ManyAtOnceAsOneAfterTheOther) {
    // The first source has both anchors. The second has no hdrstop, ends its lines with LF and has
    // no line end after the last one. The third has a CreateForm line but no Application->Run().
    const std::vector<std::string> sources{
        "#pragma hdrstop\r\nint main()\r\n{\r\n    Application->Run();\r\n}\r\n",
        "USEFORM(\"A.cpp\", A);\nApplication->CreateForm(__classid(TA), &A);\nApplication->Run();",
        "#pragma hdrstop\r\nApplication->CreateForm(__classid(TA), &A);\r\n"};
    // Two of the units are main forms, so the place of one depends on the other, and the last
    // entry repeats the first, which must add nothing even though its lines came from the same
    // call.
    const std::vector<ide::TUnitLines> units{{"U1.cpp", "F1", false}, {"U2.cpp", "", false},
                                             {"U3.cpp", "M3", true},  {"U4.cpp", "F4", false},
                                             {"U5.cpp", "M5", true},  {"U1.cpp", "F1", false}};
    for (const std::string& source : sources) {
        // Each round works on the result of the one before, so lines just added serve as anchors
        // for the next unit. The single call has to arrive at the same text without those steps in
        // between.
        std::string oneByOne = source;
        for (const ide::TUnitLines& unit : units) oneByOne = ide::AddUnitLines(oneByOne, {unit});
        EXPECT_EQ(ide::AddUnitLines(source, units), oneByOne) << source;
    }
}

// The lines of a unit are found again, and taken out whole, whatever else the source holds.
TEST(UnitLines, NamedAndRemovedAsAdded) {
    // The USERES line is there to be passed over: it is a USE line but names no unit, so
    // NamedUnits must still find exactly three.
    const std::string source =
        "#pragma hdrstop\r\nUSERES(\"P.res\");\r\nint main()\r\n{\r\n    "
        "Application->Run();\r\n}\r\n";
    // The quote in the first name is written escaped in the source, so finding the unit again
    // means undoing the escape.
    const std::vector<ide::TUnitLines> units{
        {"sub/a\"b.cpp", "F1", false}, {"U2.cpp", "", false}, {"U3.cpp", "F3", false}};
    const std::string added = ide::AddUnitLines(source, units);
    const std::vector<ide::TUnitLines> named = ide::NamedUnits(added);
    // An assertion that ends the test, as the loop below indexes named by the size of units.
    ASSERT_EQ(named.size(), units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        EXPECT_EQ(named[i].UnitFile, units[i].UnitFile);
        EXPECT_EQ(named[i].FormIdent, units[i].FormIdent);
    }
    // Taking out everything that was added gives back the first text byte for byte, blanks and
    // line ends included.
    EXPECT_EQ(ide::RemoveUnitLines(added, units), source);
    // Removing only the middle unit gives what adding the other two alone gives, so the removal
    // leaves no trace in the order or spacing of its neighbours.
    EXPECT_EQ(ide::RemoveUnitLines(added, {units[1]}),
              ide::AddUnitLines(source, {units[0], units[2]}));
}

// A failed write is reported and leaves the old file; the others are written, and the project
// source and the project file on disk name no unit whose files were not all written.
TEST_F(IdeTest, SaveAllWritesWhatItCanAndNamesWhatItCannot) {
    NewProject();
    NewFormUnit("Unit1", "Form1");
    Files.FailWrite(1);  // Unit1.cpp: units go first
    const auto failures = Ide.SaveAll();
    // One failure only: the header, the form and the project's files are still written after the
    // source has failed.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].FileName, Dir.Path() + "/Unit1.cpp");
    EXPECT_THAT(failures[0].Message, HasSubstr("Unit1.cpp"));
    EXPECT_EQ(Read("Unit1.h"), "header of Unit1");
    EXPECT_FALSE(std::filesystem::exists(Dir.Path() + "/Unit1.cpp"));
    EXPECT_THAT(Read("Project1.cpp"), Not(HasSubstr("Unit1")));
    EXPECT_THAT(Read("Project1.qvproj"), Not(HasSubstr("Unit1")));
    // The buffer in the IDE keeps the line that the disk copy leaves out. That difference is what
    // makes the next save write the project source again.
    EXPECT_THAT(Ide.Project()->Source->Source->Text(), HasSubstr("USEFORM(\"Unit1.cpp\", Form1);"));

    // Saved again, only what is still unsaved is written, and then nothing.
    const int writes = Disk.WriteCount();
    EXPECT_THAT(Ide.SaveAll(), IsEmpty());
    EXPECT_EQ(Read("Unit1.cpp"), "source of Unit1");
    EXPECT_THAT(Read("Project1.cpp"), HasSubstr("USEFORM(\"Unit1.cpp\", Form1);"));
    EXPECT_THAT(Read("Project1.qvproj"), HasSubstr("Unit=Unit1.cpp"));
    // The three are Unit1.cpp, which failed before, and Project1.cpp and Project1.qvproj, which
    // can now name the unit. The header and the form were written the first time and are not
    // written again.
    EXPECT_EQ(Disk.WriteCount(), writes + 3);
    EXPECT_THAT(Ide.SaveAll(), IsEmpty());
    EXPECT_EQ(Disk.WriteCount(), writes + 3);
}

// The project's folder is held, so a save of many new files there makes them, past the first
// few, under their own names after the list that names them, instead of beside each and renamed.
TEST_F(IdeTest, ASaveOfManyNewFilesInTheProjectsFolderListsThem) {
    NewProject();
    // Eight units make 24 new files, enough to get past the first few, which are still made beside
    // and renamed.
    constexpr int kUnits = 8;  // a source, a header and a form file each
    for (int i = 1; i <= kUnits; ++i) {
        NewFormUnit("Unit" + std::to_string(i), "Form" + std::to_string(i));
    }
    // An assertion, since the steps and files examined below mean nothing after a failed save.
    ASSERT_THAT(Ide.SaveAll(), IsEmpty());

    // The last unit is the one looked at, because the early files may have gone the other way.
    const std::string last = Dir.Path() + "/Unit" + std::to_string(kUnits);
    // The list shows up as a synced file in the project's folder whose name starts with .qvsave-
    // and ends in .new. The part between is not predictable, so only the two ends are matched.
    EXPECT_THAT(Disk.Steps(),
                Contains(testing::AllOf(testing::StartsWith("sync " + Dir.Path() + "/.qvsave-"),
                                        testing::EndsWith(".new"))))
        << "no list was made";
    // A create step with the final name is recorded only if the file was made under that name; one
    // made beside would be created under another.
    for (const char* extension : {".cpp", ".h", ".dfm"}) {
        EXPECT_THAT(Disk.Steps(), Contains("create " + last + extension))
            << last << extension << " was made beside and renamed";
    }
    // Both ways of writing must end in the same contents, so every unit is read back, not only the
    // last.
    for (int i = 1; i <= kUnits; ++i) {
        const std::string unit = "Unit" + std::to_string(i);
        EXPECT_EQ(Read(unit + ".cpp"), "source of " + unit);
        EXPECT_EQ(Read(unit + ".h"), "header of " + unit);
    }
    // The list is gone once the save has succeeded. One that stayed would look like the remains of
    // a save cut short.
    for (const auto& entry : std::filesystem::directory_iterator(Dir.Path())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".qvsave-")) << entry.path();
    }
}

// Nothing is saved explicitly here: closing writes the project, and opening has to rebuild it from
// the files alone.
TEST_F(IdeTest, ASavedProjectOpensAgainWithItsUnitsAndForms) {
    NewProject();
    NewFormUnit("Unit1", "Form1");
    RecordingCreator plain("Plain", "");
    // ModuleCreate instead of ModuleCreateEx, so the unit has no form and the reopened project can
    // show one unit of each kind.
    Ide.ModuleCreate(&plain, ide::cmAddToProject)->Release();
    ASSERT_TRUE(Ide.CloseProject());
    ASSERT_EQ(Ide.GetProjectName(), "");

    // A bare name is looked up in the IDE's folder. Naming the project source is enough: the
    // options and units come back too.
    ASSERT_TRUE(Ide.OpenProject("Project1.cpp"));
    const ide::TProject& project = *Ide.Project();
    EXPECT_EQ(project.FileName, Dir.Path() + "/Project1.cpp");
    EXPECT_EQ(project.Options->Source->Text(), "options");
    ASSERT_EQ(project.Units.size(), 2u);
    EXPECT_EQ(project.Units[0]->Header->Text(), "header of Unit1");
    EXPECT_EQ(project.Units[0]->Form->Name(), "Form1");
    EXPECT_EQ(project.Units[1]->Form, nullptr);
    // Closed until asked for.
    EXPECT_EQ(Ide.GetFormModuleInterface("Form1"), nullptr);
    ASSERT_TRUE(Ide.OpenFile(Dir.Path() + "/Unit1.cpp"));
    // Asked for in lower case on purpose: form names are found whatever their case.
    ide::TIModuleInterface* module = Ide.GetFormModuleInterface("form1");
    ASSERT_NE(module, nullptr);
    module->Release();
    // A project that does not exist is answered with false rather than an exception, and the
    // project already open stays open.
    EXPECT_FALSE(Ide.OpenProject("Missing.cpp"));
    EXPECT_EQ(Ide.GetProjectName(), Dir.Path() + "/Project1.cpp");
}

// A project file that cannot be read is named with the line at fault, quoted short and with its
// control bytes escaped, or with what is wrong with the file as a whole.
TEST_F(IdeTest, ABrokenProjectFileIsNamedWithItsLine) {
    // A real project is made and closed first, so that Project1.cpp is on disk and only the
    // project file is at fault in each case. The close also gives up the folder, which the second
    // IDE needs.
    NewProject();
    ASSERT_TRUE(Ide.CloseProject());
    const std::string head = "[Project]\r\nSource=Project1.cpp\r\n";
    const std::string file = Dir.Path() + "/Project1.qvproj";
    struct Case {
        std::string Text;
        std::string Message;
    };
    const Case cases[] = {
        {"", file + ": the file is empty, it lists no project"},
        {"\r\n\r\n", file + ": the file is empty, it lists no project"},
        {head + "\x1b[2J" + std::string(5000, 'x') + "\r\n",
         file + ": line 3: expected a name=value line, not \"\\x1b[2J" + std::string(76, 'x') +
             "\" (5004 bytes in all)"},
        {head + "Unit=", file + ": line 3: \"Unit=\" names no file"},
        {head + "Unit=Gone.cpp\r\n", file + ": line 3: Cannot read file " + Dir.Path() +
                                         "/Gone.cpp: No such file or directory"},
        {head + "Unit=Project1.cpp\r\nForm=Project1.cpp\r\n",
         file + ": line 4: " + Dir.Path() + "/Project1.cpp: line 1: "},
    };
    // One IDE is used for all the cases, so each failed open also has to leave it able to try the
    // next.
    ide::TIde reopened(Dir.Path(), Files);
    for (const Case& c : cases) {
        Dir.Write("Project1.qvproj", c.Text);
        try {
            reopened.OpenProject("Project1.qvproj");
            ADD_FAILURE() << "opened " << c.Text.substr(0, 40);
        } catch (const classlib::EParserError& e) {
            // Only the beginning is compared, since the last case ends where the form reader's own
            // words start.
            EXPECT_EQ(e.Message().substr(0, c.Message.size()), c.Message);
        } catch (const classlib::Exception& e) {
            ADD_FAILURE() << e.ClassName() << ": " << e.Message();
        }
    }
    // A project that cannot be read is not held: another IDE may take its folder.
    os::TLockHolder holder;
    // The first IDE takes the folder while the second still exists, so the second must have let go
    // of it when its opens failed.
    EXPECT_TRUE(Ide.TakeFolder(Dir.Path(), holder));
}

// A form the form text cannot hold is named by its file when the save refuses it.
TEST_F(IdeTest, AFormNestedTooDeepToSaveNamesItsFile) {
    NewProject();
    NewFormUnit("Unit1", "Form1");
    const auto form = Ide.Project()->Units[0]->Form;
    // Moves one level down in each round: the panel just made becomes the parent of the next.
    std::shared_ptr<ide::TDesignComponent> container = form->Root;
    // The bound is inclusive, so the loop makes one panel more than the limit, each inside the one
    // before.
    for (std::size_t i = 0; i <= ide::kFormTextMaxDepth; ++i) {
        container = form->Create(container, "TPanel", 0, 0, 10, 10);
    }
    const auto failures = Ide.SaveAll();
    // Only the form fails. Building the deep form in memory is allowed; the limit is met when it
    // is turned into text.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].FileName, Dir.Path() + "/Unit1.dfm");
    EXPECT_THAT(failures[0].Message, testing::StartsWith(Dir.Path() + "/Unit1.dfm: "));
    EXPECT_THAT(failures[0].Message, HasSubstr("nested more than"));
    // The unit's other files cannot make up for the form, so the project source on disk leaves the
    // unit out.
    EXPECT_THAT(classlib::ReadWholeFile(Dir.Path() + "/Project1.cpp"), Not(HasSubstr("Unit1")));
}

// One writer per project: another IDE cannot open or make a project in its folder while the
// first has it, and is told who has it; once the first closes, the other takes the folder and
// removes what a save cut short there left.
TEST_F(IdeTest, AProjectHasOneWriterAtATime) {
    NewProject();
    // Saved so that there is a project file on disk for the other IDE to open. The first IDE keeps
    // the project open and with it the folder.
    ASSERT_THAT(Ide.SaveAll(), IsEmpty());
    // Both IDEs run in this test's process, so the writer named is this process. The lock
    // therefore keeps apart two IDEs in one process, not only two programs.
    const std::string writer = "\"quorvex\" (process " + std::to_string(::getpid()) + ")";
    ide::TIde other(Dir.Path(), Files);
    try {
        other.OpenProject("Project1.qvproj");
        ADD_FAILURE() << "opened a project another IDE has";
    } catch (const classlib::EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot open project " + Dir.Path() +
                                   "/Project1.qvproj: the project in " + Dir.Path() +
                                   " is being written by " + writer);
    }
    RecordingCreator second("Project2");
    // The second project has a name of its own and is still refused: the lock belongs to the
    // folder, not to one project file.
    EXPECT_THROW(other.ProjectCreate(&second, ide::cpApplication), classlib::EFCreateError);
    os::TLockHolder holder;
    // TakeFolder reports a refusal by its result and fills in the holder, where opening and
    // creating raise.
    EXPECT_FALSE(other.TakeFolder(Dir.Path(), holder));
    EXPECT_EQ(holder.Pid, ::getpid());
    EXPECT_EQ(holder.Program, "quorvex");

    // Put there while the first IDE still has the folder, as if a save had stopped halfway. Write
    // returns the full path, which is checked after the handover.
    const std::string left = Dir.Write(".qvsave-a1b2c3d4", "half a save");
    ASSERT_TRUE(Ide.CloseProject());
    ASSERT_TRUE(other.OpenProject("Project1.qvproj"));
    EXPECT_FALSE(std::filesystem::exists(left));
    // The roles are now reversed: the IDE that closed its project is the one turned away.
    EXPECT_FALSE(Ide.TakeFolder(Dir.Path(), holder));
}

// A file another program changed since the IDE read or wrote it, or put where the IDE makes a
// file, is a conflict: the save leaves it, names it, and leaves a new unit out of the project
// on disk, unless the IDE may replace such files.
TEST_F(IdeTest, ASaveRefusesAFileChangedOnDiskSinceItWasRead) {
    NewProject();
    NewFormUnit("Unit1", "Form1");
    // This save gives the IDE its knowledge of what is on disk; the change made next is measured
    // against it.
    ASSERT_THAT(Ide.SaveAll(), IsEmpty());
    Dir.Write("Unit1.cpp", "changed by hand");
    // The buffer has to be changed as well, or the save would have no reason to write Unit1.cpp
    // and would meet no conflict.
    Ide.Project()->Units[0]->Source->Replace("changed in the IDE");
    NewFormUnit("Unit2", "Form2");
    // Written after the unit was created. Had the header been there before, the creation itself
    // would have been refused, as the tests above show.
    Dir.Write("Unit2.h", "put there by hand");

    const auto failures = Ide.SaveAll();
    ASSERT_EQ(failures.size(), 2u);
    // The two messages differ because the cases do: Unit1.cpp was known and changed, while Unit2.h
    // had never been on disk for the IDE.
    EXPECT_EQ(failures[0].Message, "Cannot write file " + Dir.Path() +
                                       "/Unit1.cpp: it changed on disk since the IDE read it");
    EXPECT_EQ(failures[1].Message, "Cannot write file " + Dir.Path() +
                                       "/Unit2.h: a file of that name was put on disk since the "
                                       "IDE made it");
    EXPECT_THAT(Ide.RefusedFiles(),
                ElementsAre(Dir.Path() + "/Unit1.cpp", Dir.Path() + "/Unit2.h"));
    EXPECT_EQ(Read("Unit1.cpp"), "changed by hand");
    EXPECT_EQ(Read("Unit2.h"), "put there by hand");
    EXPECT_THAT(Read("Project1.cpp"), Not(HasSubstr("Unit2")));
    EXPECT_THAT(Read("Project1.qvproj"), Not(HasSubstr("Unit2")));

    // Nothing was lost by the refusal: the same save, now permitted, writes the texts the IDE
    // still holds over both files and adds the new unit to the project.
    Ide.ReplaceUnheldFiles(true);
    ASSERT_THAT(Ide.SaveAll(), IsEmpty());
    EXPECT_EQ(Read("Unit1.cpp"), "changed in the IDE");
    EXPECT_EQ(Read("Unit2.h"), "header of Unit2");
    EXPECT_THAT(Read("Project1.qvproj"), HasSubstr("Unit=Unit2.cpp"));
}

// Names inside the project's folder are kept relative to it, so that the folder can move; a
// project saved with full names still opens, its units as they were, and is saved relative.
TEST_F(IdeTest, NamesAreKeptRelativeAndFullNamesStillOpen) {
    NewProject();
    NewFormUnit("Unit1", "Form1");
    ASSERT_TRUE(Ide.CloseProject());
    // The line ends around the text make it match the whole line; without them the end of a full
    // path could not be told from a relative name.
    EXPECT_THAT(Read("Project1.qvproj"), HasSubstr("\r\nUnit=Unit1.cpp\r\n"));
    EXPECT_THAT(Read("Project1.cpp"), HasSubstr("USEFORM(\"Unit1.cpp\", Form1);"));

    const std::string full = Dir.Path() + "/Unit1.cpp";
    std::string source = Read("Project1.cpp");
    // The 11 is the length of "Unit1.cpp" with its two quotes: 9 + 2.
    source.replace(source.find("\"Unit1.cpp\""), 11, "\"" + full + "\"");
    Dir.Write("Project1.cpp", source);
    // The project file is rewritten by hand with full names for the source, the unit and the form,
    // in agreement with the full name just put into the source.
    Dir.Write("Project1.qvproj", "[Project]\r\nSource=" + Dir.Path() + "/Project1.cpp\r\nUnit=" +
                                     full + "\r\nForm=" + Dir.Path() + "/Unit1.dfm\r\n");
    ASSERT_TRUE(Ide.OpenProject("Project1.qvproj"));
    ASSERT_EQ(Ide.Project()->Units.size(), 1u);
    EXPECT_EQ(Ide.Project()->Units[0]->FileName, full);
    // Opening leaves the source as it was: the line with the full name is recognised as that of
    // Unit1, so no second line is added and none is rewritten.
    EXPECT_EQ(Ide.Project()->Source->Source->Text(), source);
    // Another unit is added to give the close something to save. Only then are the full names
    // replaced.
    RecordingCreator plain("Plain", "");
    Ide.ModuleCreate(&plain, ide::cmAddToProject)->Release();
    ASSERT_TRUE(Ide.CloseProject());
    EXPECT_THAT(Read("Project1.qvproj"), HasSubstr("\r\nUnit=Unit1.cpp\r\nForm=Unit1.dfm\r\n"));
    EXPECT_THAT(Read("Project1.cpp"), HasSubstr("USEUNIT(\"Plain.cpp\");"));
}

// A handle kept past the close of its project answers as empty.
TEST_F(IdeTest, HandlesOfAClosedProjectAnswerAsEmpty) {
    NewProject();
    NewFormUnit("Unit1", "Form1");
    ide::TIModuleInterface* module = Ide.GetFormModuleInterface("Form1");
    ide::TIFormInterface* form = module->GetFormInterface();
    ide::TIComponentInterface* root = form->GetFormComponent();
    // The designer has no Release below, and TearDown still expects a live count of zero, so it is
    // not one of the counted interfaces.
    ide::TFormDesigner* designer = Ide.FindOpenForm("Form1")->GetFormDesigner();
    // Checked before the close as well, so that the empty answer further down is known to come
    // from closing.
    EXPECT_EQ(designer->GetFormName(), "Form1");
    // Handles that are still held do not keep the project from closing.
    ASSERT_TRUE(Ide.CloseProject());

    EXPECT_EQ(module->GetFileName(), "");
    EXPECT_EQ(module->GetFormInterface(), nullptr);
    EXPECT_EQ(module->GetEditorInterface(), nullptr);
    EXPECT_EQ(form->GetFormComponent(), nullptr);
    std::string name = "kept";
    EXPECT_FALSE(root->GetPropValueByName("Name", name));
    EXPECT_EQ(root->GetPropTypeByName("Name"), ide::ptUnknown);
    EXPECT_EQ(designer->GetFormName(), "");
    // The handles must still be released after the close: they outlive the project, and each
    // counts as live until then.
    root->Release();
    form->Release();
    module->Release();
}

// Unit1 is held by the project and not yet on disk, while Unit2 exists only as a header in the
// folder. Either is enough to use up the number, so the answer is Unit3.
TEST_F(IdeTest, NewModuleNamesSkipWhatTheProjectAndTheFolderHold) {
    NewProject();
    NewFormUnit("Unit1", "Form1");
    Dir.Write("Unit2.h", "");
    std::string ident, file;
    ASSERT_TRUE(Ide.GetNewModuleName(ident, file));
    EXPECT_EQ(ident, "Unit3");
    EXPECT_EQ(file, Dir.Path() + "/Unit3.cpp");
}

// A form the creator leaves unnamed gets the lowest FormN no form in the IDE has: one freed by
// a rename, or one a failed creation asked for, is given again, and each project counts anew.
TEST_F(IdeTest, AnUnnamedFormGetsTheLowestFreeFormNumber) {
    NewProject();
    // What the creator of unit was told its form is called; raiseAt, when given, is the
    // question at which the creation fails.
    auto unnamed = [this](const std::string& unit, const std::string& raiseAt = "") {
        RecordingCreator creator(unit, "");
        creator.RaiseAt = raiseAt;
        if (raiseAt.empty()) {
            Ide.ModuleCreateEx(&creator, ide::cmAddToProject)->Release();
        } else {
            EXPECT_THROW(Ide.ModuleCreateEx(&creator, ide::cmAddToProject), classlib::Exception);
        }
        // Index 6, counting from 0: Existing, GetFileName, GetIntfName, GetFileSystem,
        // GetAncestorName and GetFormName come before it.
        return creator.Asked.at(6);  // "NewModuleSource UNIT FORM ANCESTOR"
    };
    EXPECT_EQ(unnamed("A"), "NewModuleSource A Form1 Form");
    // Form3 is taken by name, out of turn. B then fills the gap with Form2, and D has to step over
    // 3 to Form4.
    NewFormUnit("C", "Form3");
    EXPECT_EQ(unnamed("B"), "NewModuleSource B Form2 Form");
    EXPECT_EQ(unnamed("D"), "NewModuleSource D Form4 Form");
    // The first unit made is A, whose form is Form1. Renaming it frees the number, and E gets it.
    ide::TDesignForm& first = *Ide.Project()->Units.at(0)->Form;
    first.Rename(*first.Root, "Other");
    EXPECT_EQ(unnamed("E"), "NewModuleSource E Form1 Form");
    // Numbers 1 to 4 are in use, so F is told Form5 and then fails. G is told Form5 again, as a
    // failed creation uses up no number.
    EXPECT_EQ(unnamed("F", "NewIntfSource"), "NewModuleSource F Form5 Form");
    EXPECT_EQ(unnamed("G"), "NewModuleSource G Form5 Form");

    ASSERT_TRUE(Ide.CloseProject());
    // The folder is made beforehand, because a creation into a folder that does not exist is
    // refused.
    std::filesystem::create_directory(Dir.Path() + "/sub");
    RecordingCreator second(Dir.Path() + "/sub/Project2");
    Ide.ProjectCreate(&second, ide::cpApplication)->Release();
    EXPECT_EQ(unnamed("H"), "NewModuleSource H Form1 Form");
}

// One run of renames on a new project. The same case is played twice, with the source read between
// the steps and without.
struct FormRenames {
    const char* Name;
    std::string Source;                                        // the new project's source
    std::vector<std::pair<std::string, std::string>> Units;    // unit and form, made in order
    // The index counts into Units. A unit may appear more than once, and the renames are applied
    // in the order given.
    std::vector<std::pair<std::size_t, std::string>> Renames;  // a unit's form and its new name
    const char* Shows;           // what the source then holds, that it did not before
    // Has a default so that only the case that needs it has to give it.
    std::string FormClass = {};  // of the form Own, when it is read from disk
};

// Not built on IdeTest: a test here plays its case twice, and each run needs a folder and an IDE
// of its own to start from the same state.
class FormRenamesTest : public ::testing::TestWithParam<FormRenames> {
  protected:
    // The project source after the units are made and their forms renamed; readFirst reads it
    // before each rename, so that the lines of the new units are in it when the rename comes.
    static std::string SourceAfterRenames(bool readFirst) {
        testing_support::TempDir dir;
        ide::TIde ide(dir.Path(), os::DiskFileSystem());
        RecordingCreator project("Project1");
        project.ProjectSource = GetParam().Source;
        ide.ProjectCreate(&project, ide::cpApplication)->Release();
        for (const auto& [unit, form] : GetParam().Units) {
            RecordingCreator creator(unit, form);
            // A form of another class than T and its name is one read from disk.
            if (const std::string& own = GetParam().FormClass; !own.empty() && form == "Own") {
                dir.Write(unit + ".cpp", "");
                dir.Write(unit + ".h", "");
                dir.Write(unit + ".dfm", "object Own: " + own + "\r\nend\r\n");
                creator.Existing = true;
            }
            ide.ModuleCreateEx(&creator, ide::cmAddToProject)->Release();
        }
        // The buffer is held by reference so that the loop and the return read the same one, with
        // the renames showing up in it.
        const ide::TEditBuffer& source = *ide.Project()->Source->Source;
        for (const auto& [unit, name] : GetParam().Renames) {
            // Called for its effect, not its result: reading the text is what adds the waiting
            // lines. Without it they are still waiting when the rename comes.
            if (readFirst) source.Text();
            ide::TDesignForm& form = *ide.Project()->Units.at(unit)->Form;
            // Renaming the root component renames the form itself.
            form.Rename(*form.Root, name);
        }
        return source.Text();
    }
};

// A form renamed while its unit's lines wait to be added to the project source leaves the source
// as a rename made after they were added does, whatever the source and the other lines say.
TEST_P(FormRenamesTest, TheSourceIsAsIfItsLinesWereAddedFirst) {
    const std::string renamedLate = SourceAfterRenames(true);
    EXPECT_EQ(SourceAfterRenames(false), renamedLate);
    // Equality alone would also hold if both ways went wrong alike, so the text is checked for
    // something that only the rename can have put there.
    EXPECT_THAT(renamedLate, HasSubstr(GetParam().Shows));
}

const std::string kSource = "#pragma hdrstop\r\nint main()\r\n{\r\n  Application->Run();\r\n}\r\n";
// Names Form1 and Main in CreateForm lines, and Main once more in a comment, without any USEFORM
// line. A rename can thus meet its old or its new name in text that did not come from the IDE.
const std::string kSourceNaming =
    "#pragma hdrstop\r\nint main()\r\n{\r\n"
    "  Application->CreateForm(__classid(TForm1), &Form1); // Main\r\n"
    "  Application->CreateForm(__classid(TMain), &Main);\r\n"
    "  Application->Run();\r\n}\r\n";

// The cases look for names that could be confused. Form Foo has the class TFoo, and a second form
// is itself called TFoo: renaming that one to Bar must leave __classid(TFoo), &Foo alone. A form
// called Application shares its name with a word of the line, and the expected text has that word
// renamed too. With a class read from disk that is not T plus the name, the rename to Main changes
// &Own and keeps TOwn.
INSTANTIATE_TEST_SUITE_P(
    Examples, FormRenamesTest,
    ::testing::Values(
        FormRenames{"OneOfTwo",
                    kSource,
                    {{"U1", "Form1"}, {"U2", "Form2"}},
                    {{0, "Main"}},
                    "USEFORM(\"U1.cpp\", Main);"},
        FormRenames{"Twice", kSource, {{"U1", "Form1"}}, {{0, "Other"}, {0, "Main"}}, "&Main);"},
        FormRenames{"TheOldNameInTheSource",
                    kSourceNaming,
                    {{"U1", "Form1"}},
                    {{0, "Other"}},
                    "(TOther), &Other); // Main"},
        FormRenames{"TheNewNameInTheSource",
                    kSourceNaming,
                    {{"U2", "Form2"}},
                    {{0, "Main"}},
                    "USEFORM(\"U2.cpp\", Main);"},
        FormRenames{"AClassThatIsAnotherForm",
                    kSource,
                    {{"U1", "Foo"}, {"U2", "TFoo"}},
                    {{1, "Bar"}, {0, "Baz"}},
                    "&Baz);"},
        FormRenames{"AFormNamedAsAnotherFormsClass",
                    kSource,
                    {{"U1", "Foo"}, {"U2", "TFoo"}},
                    {{1, "Bar"}},
                    "Application->CreateForm(__classid(TFoo), &Foo);"},
        FormRenames{"AClassNamedOtherwise",
                    kSource,
                    {{"U1", "Own"}},
                    {{0, "Main"}},
                    "(TOwn), &Main);",
                    "TMyClass"},
        FormRenames{"AFormNamedAsALineWord",
                    kSource,
                    {{"U1", "Application"}},
                    {{0, "Main"}},
                    "Main->CreateForm(__classid(TMain), &Main);"},
        FormRenames{
            "ASourceWithoutAnchors", "int main() {}\r\n", {{"U1", "Form1"}}, {{0, "Main"}}, ""}),
    [](const auto& test) { return std::string(test.param.Name); });

// A project that cannot be saved is not closed to open another: it stays open, unit and all.
TEST_F(IdeTest, AProjectThatCannotBeSavedStaysOpenWhenAnotherIsOpened) {
    // Project1 is made and closed first, so that it is on disk and could be opened. The refusal
    // below can then only come from the project that has to be closed before it.
    NewProject();
    ASSERT_TRUE(Ide.CloseProject());
    std::filesystem::create_directory(Dir.Path() + "/sub");
    RecordingCreator second(Dir.Path() + "/sub/Project2");
    Ide.ProjectCreate(&second, ide::cpApplication)->Release();
    NewFormUnit("Unit1", "Form1");
    // Opening another project first saves the one that is open, and this makes that save fail.
    Files.FailWrite(1, true);
    EXPECT_FALSE(Ide.OpenProject(Dir.Path() + "/Project1.cpp"));
    // The IDE still has the second project after the failed switch, with the unit that could not
    // be written.
    EXPECT_EQ(Ide.GetProjectName(), Dir.Path() + "/sub/Project2.cpp");
    EXPECT_EQ(Ide.Project()->Units.size(), 1u);
}

// The first unit is never saved, so no Plain.cpp is on disk. The refusal comes from what the IDE
// holds and says so, unlike the one for a file that the project does not hold.
TEST_F(IdeTest, AUnitIsCreatedOnce) {
    NewProject();
    RecordingCreator plain("Plain", "");
    Ide.ModuleCreate(&plain, ide::cmAddToProject)->Release();
    RecordingCreator again("Plain", "");
    try {
        Ide.ModuleCreate(&again, ide::cmAddToProject);
        ADD_FAILURE() << "the unit was made twice";
    } catch (const classlib::EFCreateError& e) {
        EXPECT_EQ(e.Message(), "Cannot create file " + Dir.Path() +
                                   "/Plain.cpp: it is the source of the unit Plain, which the IDE "
                                   "holds already");
    }
    EXPECT_EQ(Ide.Project()->Units.size(), 1u);
}

// A unit read from disk is saved again only when the creation marks it modified.
TEST_F(IdeTest, AnExistingUnitIsSavedOnlyWhenMarkedModified) {
    NewProject();
    // Gets the new project's own files out of the way, so that the writes counted later belong to
    // the units and to what adding them changes.
    ASSERT_THAT(Ide.SaveAll(), IsEmpty());
    Dir.Write("Marked.cpp", "marked");
    Dir.Write("Kept.cpp", "kept");
    // Both units are read from disk and added alike; the flag cmMarkModified is the only
    // difference between them.
    const struct {
        const char* unit;
        ide::TCreateModuleFlags flags;
    } units[] = {{"Marked", ide::cmAddToProject | ide::cmMarkModified},
                 {"Kept", ide::cmAddToProject}};
    for (const auto& [unit, flags] : units) {
        RecordingCreator existing(unit, "");
        existing.Existing = true;
        Ide.ModuleCreate(&existing, flags)->Release();
    }
    // The record covers the whole test, so its length is kept here and only what comes after is
    // looked at.
    const std::size_t before = Disk.Written().size();
    EXPECT_THAT(Ide.SaveAll(), IsEmpty());
    const std::vector<std::string> written(
        Disk.Written().begin() + static_cast<std::ptrdiff_t>(before), Disk.Written().end());
    // Contains rather than a full list, since adding units changes the project's own files and
    // they are written as well.
    EXPECT_THAT(written, Contains(Dir.Path() + "/Marked.cpp"));
    EXPECT_THAT(written, Not(Contains(Dir.Path() + "/Kept.cpp")));
    // The text is the one read from disk and not "source of Marked", which the creator would have
    // given for a new unit.
    EXPECT_EQ(Read("Marked.cpp"), "marked");
}

// The main form is made second and must still come first. Form2, made after it, goes behind Form1,
// so the others keep the order in which they were made.
TEST_F(IdeTest, TheMainFormIsCreatedBeforeTheOthers) {
    NewProject();
    NewFormUnit("Unit1", "Form1");
    RecordingCreator main("Main", "MainForm");
    Ide.ModuleCreateEx(&main, ide::cmAddToProject | ide::cmMainForm)->Release();
    RecordingCreator last("Unit2", "Form2");
    Ide.ModuleCreateEx(&last, ide::cmAddToProject)->Release();
    const std::string& source = Ide.Project()->Source->Source->Text();
    const std::size_t mainForm = source.find("CreateForm(__classid(TMainForm)");
    const std::size_t form1 = source.find("CreateForm(__classid(TForm1)");
    const std::size_t form2 = source.find("CreateForm(__classid(TForm2)");
    // Only the last position needs this check. npos is the largest value, so if one of the other
    // two were absent, a comparison below would fail by itself.
    ASSERT_NE(form2, std::string::npos);
    EXPECT_LT(mainForm, form1);
    EXPECT_LT(form1, form2);
}

// Unit numbers count anew in each project the IDE creates or opens, and outside them.
TEST_F(IdeTest, EachProjectCountsItsUnitsFromOne) {
    auto nextName = [this] {
        std::string ident, file;
        EXPECT_TRUE(Ide.GetNewModuleName(ident, file));
        // Cuts off the folder and the slash after it, so Unit2.cpp means the IDE's own folder and
        // sub/Unit1.cpp a project in sub.
        return file.substr(Dir.Path().size() + 1);
    };
    std::filesystem::create_directory(Dir.Path() + "/sub");
    std::filesystem::create_directory(Dir.Path() + "/empty");
    RecordingCreator empty(Dir.Path() + "/empty/Empty");
    // Made and closed only to have a saved project without units for the last step.
    Ide.ProjectCreate(&empty, ide::cpApplication)->Release();
    ASSERT_TRUE(Ide.CloseProject());
    Dir.Write("Unit1.cpp", "someone's");
    // With no project open, names are counted in the IDE's own folder, where Unit1.cpp is already
    // on disk.
    EXPECT_EQ(nextName(), "Unit2.cpp");

    RecordingCreator project(Dir.Path() + "/sub/Project1");
    Ide.ProjectCreate(&project, ide::cpApplication)->Release();
    // The Unit1.cpp in the folder above does not count here: only the folder of the open project
    // is looked at. Asking also reserves nothing, so the first round of the loop gets the same
    // name again.
    EXPECT_EQ(nextName(), "sub/Unit1.cpp");
    for (const char* unit : {"Unit1", "Unit2", "Unit3"}) {
        EXPECT_EQ(nextName(), "sub/" + std::string(unit) + ".cpp");
        RecordingCreator plain(unit, "");
        Ide.ModuleCreate(&plain, ide::cmAddToProject)->Release();
    }
    ASSERT_TRUE(Ide.CloseProject());
    // Back outside the project, the three units made in sub have no effect on the count.
    EXPECT_EQ(nextName(), "Unit2.cpp");

    ASSERT_TRUE(Ide.OpenProject(Dir.Path() + "/empty/Empty.cpp"));
    EXPECT_EQ(nextName(), "empty/Unit1.cpp");
}

// What the IDE keeps of a project beside its files comes back when it is opened again, also
// from a project file whose forms name no ancestor.
TEST_F(IdeTest, AReopenedProjectKeepsItsFlagsAndEachFormsAncestor) {
    RecordingCreator creator("Project1");
    // Flags other than the cpApplication used elsewhere, so that a default filled in on opening
    // could not pass for the saved value.
    Ide.ProjectCreate(&creator, ide::cpConsole | ide::cpCanShowSource)->Release();
    for (const auto& [unit, ancestor] :
         {std::pair{"Unit1", "Form"}, std::pair{"Unit2", "Base"}, std::pair{"Unit3", "Dialog"}}) {
        // Skips the four letters of "Unit" to give the form the unit's number: Unit2 gets Form2.
        RecordingCreator form(unit, "Form" + std::string(unit).substr(4));
        // Three different ancestors, so that each form has to get back its own.
        form.Ancestor = ancestor;
        Ide.ModuleCreateEx(&form, ide::cmAddToProject)->Release();
    }
    ASSERT_TRUE(Ide.CloseProject());
    ASSERT_TRUE(Ide.OpenProject("Project1.cpp"));
    EXPECT_EQ(Ide.Project()->Flags, ide::cpConsole | ide::cpCanShowSource);
    std::vector<std::string> ancestors;
    for (const auto& unit : Ide.Project()->Units) ancestors.push_back(unit->Form->Ancestor);
    EXPECT_THAT(ancestors, ElementsAre("Form", "Base", "Dialog"));
    // Closed before the project file is edited, so that the next open reads the edited file.
    ASSERT_TRUE(Ide.CloseProject());

    const std::string saved = Read("Project1.qvproj");
    std::string withoutAncestors;
    // Copies the file line by line without the Ancestor lines. The loop relies on every line, the
    // last one too, ending in CRLF, since it steps to just past the next one.
    for (std::string_view rest = saved; !rest.empty();) {
        const std::size_t end = rest.find("\r\n") + 2;
        if (!rest.starts_with("Ancestor=")) withoutAncestors += rest.substr(0, end);
        rest.remove_prefix(end);
    }
    // Makes sure the edit did its work before the open is judged by it.
    ASSERT_EQ(withoutAncestors.find("Ancestor="), std::string::npos);
    Dir.Write("Project1.qvproj", withoutAncestors);
    ASSERT_TRUE(Ide.OpenProject("Project1.cpp"));
    std::vector<std::string> forms;
    for (const auto& unit : Ide.Project()->Units) {
        ASSERT_NE(unit->Form, nullptr) << unit->Ident;
        forms.push_back(unit->Form->Name() + ":" + unit->Form->Ancestor);
    }
    // All three fall back to "Form", including Form2 and Form3, which had Base and Dialog before.
    // The forms themselves still load under their own names.
    EXPECT_THAT(forms, ElementsAre("Form1:Form", "Form2:Form", "Form3:Form"));
}

}  // namespace
