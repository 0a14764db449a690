// The project, module and file commands run against the IDE stand-in, with files in a
// temporary folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine_fixture.h"
#include "platform/classlib/streams.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Adds to EngineTest what these tests look at after a run: files in the temporary folder Dir and
// units in the IDE's project. The script and the IDE can disagree, since a failed command may
// clear the script's current project while the IDE still has one open. The tests therefore ask the
// script through commands such as --IsProjectValid, and the IDE through Ide.
class ProjectCommandsTest : public EngineTest {
  protected:
    // Takes a name relative to the temporary folder. Callers compare the whole content, so CR LF
    // pairs and trailing line ends count.
    std::string File(const std::string& name) const {
        return classlib::ReadWholeFile(Dir.Path() + "/" + name);
    }
    bool OnDisk(const std::string& name) const {
        return std::filesystem::exists(Dir.Path() + "/" + name);
    }
    // Gives an empty list both when no project is open and when the open one has no units, so a
    // test that must tell these apart checks Ide.Project() as well. The order is the project's
    // own, which ElementsAre then checks.
    std::vector<std::string> Units() const {
        std::vector<std::string> units;
        if (Ide.Project()) {
            for (const auto& unit : Ide.Project()->Units) units.push_back(unit->Ident);
        }
        return units;
    }
    // Runs text once the project P, with its unit Main and form MainForm, has been made, closed
    // and opened again from disk.
    std::unique_ptr<TZedoDirerator> RunInSavedProject(const std::string& text) {
        // The engine of this run is dropped at once; the caller gets the engine of the second run,
        // so values must be set in the text passed in.
        RunText(
            "--CreateProject=P.cpp,P.bpr,,cpApplication\r\n"
            "--CreateForm=Form,MainForm,Main,,,cmAddToProject\r\n"
            "--CloseProject=closed\r\n");
        // EXPECT and not ASSERT, because a fatal googletest assertion returns without a value and
        // cannot stand in a function that returns one.
        EXPECT_EQ(Ide.Project(), nullptr);
        return RunText("--OpenProject=" + Dir.Path() + "/P.cpp\r\n" + text, "open.mac");
    }
};

// One command line and the whole text of the error it must give. Line has to start with two dashes
// and hold an equals sign, since the test's name is cut out of it.
struct BadArguments {
    const char* Line;
    const char* Message;
};

class BadArgumentsTest : public ProjectCommandsTest,
                         public ::testing::WithParamInterface<BadArguments> {};

// Skips the two dashes and stops before the equals sign, so "--CreateFile=a,b,c,d" gives
// CreateFile. Googletest wants parameter names of plain word characters with no duplicates in one
// instantiation, so a command can appear once in each list below.
std::string BadArgumentsName(const ::testing::TestParamInfo<BadArguments>& info) {
    const std::string name = info.param.Line + 2;
    return name.substr(0, name.find('='));
}

// Each command with the wrong number of items says what it needs, and the creating ones still
// leave no form, component or project current.
TEST_P(BadArgumentsTest, ReportsWhatItNeedsAndLeavesNothingCurrent) {
    // A good project and form come first, so that a form and a component are current when the bad
    // line runs. The two checks after it then show whether that line cleared them.
    auto engine =
        RunText(std::string("--CreateProject=P.cpp,P.bpr,,cpApplication\r\n"
                            "--CreateForm=Form,Form1,Unit1,,,cmAddToProject\r\n") +
                GetParam().Line + "\r\n--IsFormValid=form\r\n--IsComponentValid=component\r\n");
    // Exactly one error: the checks after the bad line add none, even where they find nothing
    // current.
    EXPECT_THAT(UI.Errors(), ElementsAre(GetParam().Message));
    // --SaveFile and --EnsureUniqueName make nothing, so the form made before them stays current
    // and both checks answer true. A check that fails leaves its variable empty.
    const bool creating = std::string_view(GetParam().Line).starts_with("--Create");
    EXPECT_EQ(Value(*engine, "form"), creating ? "" : "true");
    EXPECT_EQ(Value(*engine, "component"), creating ? "" : "true");
    // The IDE keeps the project and the unit made before the bad line, even where the script has
    // lost sight of them.
    EXPECT_THAT(Units(), ElementsAre("Unit1"));
}

// Each line here is one item short: three items for the four of CreateProject, four for the five
// of CreateFile, five for the six of CreateForm.
INSTANTIATE_TEST_SUITE_P(
    Commands, BadArgumentsTest,
    ::testing::Values(
        BadArguments{"--CreateProject=a,b,c",
                     "Bad arguments to CreateProject. Need filename,optionname,code+,flags not "
                     "a,b,c"},
        BadArguments{"--CreateFile=a,b,c,d",
                     "Bad arguments to CreateFile. Need Unit,Suffix,Dir,Code,Flags not a,b,c,d"},
        BadArguments{"--CreateForm=a,b,c,d,e",
                     "Bad arguments to CreateForm. Need Ancestor,Form,Unit,Dir,Code,Flags. Not "
                     "a,b,c,d,e"},
        BadArguments{"--SaveFile=a,b,c",
                     "Bad arguments to SaveFile. Need Dir,Unit,Suffix,Code not a,b,c"},
        BadArguments{"--EnsureUniqueName=a,b",
                     "EnsureUniqueNames: expecting form,unit,dir but got a,b"}),
    BadArgumentsName);

// The same commands with one item too many. They need an instantiation of their own because their
// test names, taken from the command, would repeat those of the list above.
INSTANTIATE_TEST_SUITE_P(
    TooManyItems, BadArgumentsTest,
    ::testing::Values(
        BadArguments{"--CreateProject=a,b,c,d,e",
                     "Bad arguments to CreateProject. Need filename,optionname,code+,flags not "
                     "a,b,c,d,e"},
        BadArguments{"--CreateFile=a,b,c,d,e,f",
                     "Bad arguments to CreateFile. Need "
                     "Unit,Suffix,Dir,Code,Flags not a,b,c,d,e,f"},
        BadArguments{"--CreateForm=a,b,c,d,e,f,g",
                     "Bad arguments to CreateForm. Need Ancestor,Form,Unit,Dir,Code,Flags. Not "
                     "a,b,c,d,e,f,g"},
        BadArguments{"--SaveFile=a,b,c,d,e",
                     "Bad arguments to SaveFile. Need Dir,Unit,Suffix,Code not a,b,c,d,e"},
        BadArguments{"--EnsureUniqueName=a,b,c,d",
                     "EnsureUniqueNames: expecting form,unit,dir but got a,b,c,d"}),
    BadArgumentsName);

TEST_F(ProjectCommandsTest, CreateProjectWithBadArgumentsLeavesNoProjectOpenToTheScript) {
    auto engine = RunText(
        "--CreateProject=P.cpp,P.bpr,,cpApplication\r\n"
        "--CreateProject=a,b,c\r\n"
        "--IsProjectValid=project\r\n");
    // The failed command clears the project the script works on, though the first --CreateProject
    // had set it.
    EXPECT_EQ(Value(*engine, "project"), "");
    ASSERT_NE(Ide.Project(), nullptr);  // the IDE was never asked to close it
}

// The code switches are in force while the IDE asks for source, and gone after the command.
TEST_F(ProjectCommandsTest, CodeSwitchesHoldOnlyDuringTheCommand) {
    // The macro is expanded in two roles. With xScript defined its commands run; when the IDE asks
    // for a file's source xScript is not defined, and the second half supplies the text. The box
    // shown after --CreateFile looks at bOther once the command's switches have gone.
    RunText(
        "%%define bBody\r\n"
        "%%ifdefS xScript\r\n"
        "--CreateFile=Notes,.txt,,bBody+bOther-,cmShowSource\r\n"
        "--MessageBox=after [%bOther%],t,MB_OK\r\n"
        "%%endifS\r\n"
        "%%ifndefS xScript\r\n"
        "%%ifdef bBody\r\n"
        "body of %xCreatedUnit%\r\n"
        "%%endif\r\n"
        "%%ifdef bOther\r\n"
        "other\r\n"
        "%%endif\r\n"
        "%%endifS\r\n");
    // The flags do not include cmAddToProject and no project is open, so the file becomes a loose
    // module of the IDE.
    const auto& notes = Ide.LooseModules().at(0);
    // bBody+ lets the body line through and bOther- holds the other one back. The text ends with
    // one CR LF more than the body line has, as do the other sources made from a macro below.
    EXPECT_EQ(notes->Source->Text(), "body of Notes\r\n\r\n");
    // During the command bOther was switched off without a report; after it, it is unknown.
    EXPECT_THAT(BoxTexts(), ElementsAre("after [***undefined-bOther***]"));
    // An unknown name does two things: the marker takes its place in the expanded text, and the
    // same marker is reported as an error.
    EXPECT_THAT(UI.Errors(), ElementsAre("***undefined-bOther***"));
}

TEST_F(ProjectCommandsTest, CreateFormAsksForUnitAndHeaderAndMakesTheFormCurrent) {
    // The same macro text serves both requests of --CreateForm. The xHeader value between the
    // brackets tells them apart, and the xCreated names are read back after the command to show
    // that they outlast it.
    auto engine = RunText(
        "%%define bUnit\r\n"
        "%%ifdefS xScript\r\n"
        "--CreateProject=Project1.cpp,Project1.bpr,,cpApplication\r\n"
        "--CreateForm=Form,Main,MainUnit,,bUnit+,cmAddToProject|cmShowForm\r\n"
        "--IsFormValid=form\r\n"
        "--IsComponentValid=component\r\n"
        "--SetVal=made,%xCreatedUnit%/%xCreatedForm%/%xCreatedAncestor%\r\n"
        "%%endifS\r\n"
        "%%ifdef bUnit\r\n"
        "[%xHeader%] %xCreatedUnit%\r\n"
        "%%endif\r\n");
    EXPECT_EQ(Value(*engine, "form"), "true");
    EXPECT_EQ(Value(*engine, "component"), "true");
    EXPECT_EQ(Value(*engine, "made"), "MainUnit/Main/Form");
    const auto& unit = Ide.Project()->Units.at(0);
    // The directory item is empty, which puts the unit in the project's folder.
    EXPECT_EQ(unit->FileName, Dir.Path() + "/MainUnit.cpp");
    // While the unit's own source is asked for xHeader is empty, and while the header is asked for
    // it is "true", so a macro can test it to write different text for each.
    EXPECT_EQ(unit->Source->Text(), "[] MainUnit\r\n\r\n");
    EXPECT_EQ(unit->Header->Text(), "[true] MainUnit\r\n\r\n");
    EXPECT_EQ(unit->Form->Name(), "Main");
    EXPECT_THAT(BoxTexts(),
                ElementsAre("Checked my module interface", "Checked my form interface"));
    EXPECT_THAT(UI.Errors(), IsEmpty());
}

// The class of the IDE's form names it as its ancestor as much as its own name does; a form of
// any ancestor, a form class of the user's too, has a form's properties.
TEST_F(ProjectCommandsTest, EveryFormHasAFormsPropertiesWhateverItsAncestor) {
    // The lines without dashes set properties of the current component, which just after
    // --CreateForm is the new form itself. Their order matters: Caption=Hello goes to MainForm
    // because Settings has not been made yet.
    auto engine = RunText(
        "--CreateProject=P.cpp,P.bpr,,cpApplication\r\n"
        "--CreateForm=TForm,MainForm,Main,,,cmAddToProject\r\n"
        "--SetVal=ancestor,%xCreatedAncestor%\r\n"
        "Caption=Hello\r\n"
        "BorderStyle=bsDialog\r\n"
        "--GetProp=Caption,caption\r\n"
        "--CreateForm=BaseDialog,Settings,Settings,,,cmAddToProject\r\n"
        "--SetVal=baseAncestor,%xCreatedAncestor%\r\n"
        "Position=poScreenCenter\r\n"
        "--GetProp=Caption,baseCaption\r\n");
    // A leading T is dropped from TForm, while BaseDialog, which has none, is kept as written.
    EXPECT_EQ(Value(*engine, "ancestor"), "Form");
    EXPECT_EQ(Value(*engine, "caption"), "Hello");
    EXPECT_EQ(Value(*engine, "baseAncestor"), "BaseDialog");
    // No line sets the Caption of the second form, so it reads back as the form's name, Settings.
    EXPECT_EQ(Value(*engine, "baseCaption"), "Settings");
    EXPECT_EQ(Ide.Project()->Units.at(0)->Form->Ancestor, "Form");
    EXPECT_EQ(Ide.Project()->Units.at(1)->Form->Ancestor, "BaseDialog");
    EXPECT_THAT(UI.Errors(), IsEmpty());
}

// A creation the IDE refuses is reported with the exception's class and message; nothing is
// made and nothing is current.
TEST_F(ProjectCommandsTest, ARefusedCreationIsReportedAndLeavesNothing) {
    // Written before the run, so that the file is on disk without belonging to the project when
    // --CreateFile asks for its name.
    Dir.Write("Taken.cpp", "someone's work\r\n");
    auto engine = RunText(
        "--CreateProject=P.cpp,P.bpr,,cpApplication\r\n"
        "--CreateForm=Form,Form1,Unit1,/no/such/folder/,,cmAddToProject\r\n"
        "--IsFormValid=missingFolder\r\n"
        "--CreateFile=Taken,.cpp,,,cmAddToProject\r\n"
        "--CreateProject=,P.bpr,,cpApplication\r\n"
        "--IsProjectValid=project\r\n");
    // Three errors in the order of the script: the run goes on after each refusal. The last one is
    // for the --CreateProject line whose file name is empty.
    EXPECT_THAT(UI.Errors(),
                ElementsAre("EFCreateError: Cannot create file /no/such/folder/Unit1.cpp: the "
                            "folder /no/such/folder does not exist",
                            "EFCreateError: Cannot create file " + Dir.Path() +
                                "/Taken.cpp: a file of that name is on disk, and the project "
                                "does not hold it",
                            "EFCreateError: Cannot create a project from the file name \"\": it "
                            "names no project"));
    // The project P made first does not count as current any more once a later --CreateProject has
    // been refused.
    EXPECT_EQ(Value(*engine, "missingFolder"), "");
    EXPECT_EQ(Value(*engine, "project"), "");
    EXPECT_THAT(Units(), IsEmpty());
    // The refused --CreateFile must not have emptied or replaced the file it ran into.
    EXPECT_EQ(File("Taken.cpp"), "someone's work\r\n");
}

// An exception while the IDE asks for source comes back out of the creation call: the command
// reports it and the project gains no unit.
TEST_F(ProjectCommandsTest, AnExceptionFromASourceRequestAddsNoUnit) {
    // Turns the report of an undefined name into an exception, which gives the test a failure in
    // the middle of a source request. The base class is called first so that the error is still
    // recorded. The text "EAbort: stopped" does not hold the word looked for, so reporting that
    // exception raises no second one.
    struct TRaisingUI : ui::TScriptedUserInterface {
        void ErrorBoxAt(std::string_view where, std::string_view text,
                        std::string_view caption) override {
            ui::TScriptedUserInterface::ErrorBoxAt(where, text, caption);
            if (text.find("undefined") != std::string_view::npos) throw classlib::EAbort("stopped");
        }
    } raising;
    // Has to be set before RunText, so that errors go to raising; that is why the check below
    // reads raising.Errors() and not UI.
    Host.UI = &raising;
    // The name missing stands inside the test for xHeader, so it is the header's request that
    // fails and not the one for the unit's own source.
    RunText(
        "%%define bUnit\r\n"
        "%%ifdefS xScript\r\n"
        "--CreateProject=P.cpp,,,cpApplication\r\n"
        "--CreateForm=Form,Form1,Unit1,,bUnit+,cmAddToProject\r\n"
        "%%endifS\r\n"
        "%%ifdef bUnit\r\n"
        "%%ifdef xHeader\r\n"
        "%missing%\r\n"
        "%%endif\r\n"
        "%%endif\r\n");
    EXPECT_THAT(raising.Errors(), ElementsAre("***undefined-missing***", "EAbort: stopped"));
    EXPECT_THAT(Units(), IsEmpty());
    // USEFORM is the line the project source gets for a unit with a form; a unit given up half
    // made must not leave one behind.
    EXPECT_THAT(Ide.Project()->Source->Source->Text(), Not(HasSubstr("USEFORM")));
    // Saving everything before looking at the disk shows that no remnant of the unit is still
    // waiting in the IDE to be written.
    EXPECT_TRUE(Ide.SaveAll().empty());
    EXPECT_FALSE(OnDisk("Unit1.cpp"));
    EXPECT_FALSE(OnDisk("Unit1.h"));
}

TEST_F(ProjectCommandsTest, SaveFileWritesTheExpansionByteForByte) {
    // The first item is a folder with its closing slash, and unit and suffix are joined to it,
    // which gives notes.txt in the temporary folder.
    RunText(
        "%%define bNotes\r\n"
        "%%ifdefS xScript\r\n"
        "--SaveFile=" +
        Dir.Path() +
        "/,notes,.txt,bNotes+\r\n"
        "%%endifS\r\n"
        "%%ifdef bNotes\r\n"
        "caf\xc3\xa9 \\r\\n stays\r\n"
        "%%endif\r\n");
    // The two bytes of the accented letter come through unchanged, and the backslash sequences
    // stay four plain characters instead of becoming a line end.
    EXPECT_EQ(File("notes.txt"), "caf\xc3\xa9 \\r\\n stays\r\n\r\n");
    EXPECT_THAT(UI.Errors(), IsEmpty());
}

TEST_F(ProjectCommandsTest, SaveFileThatCannotWriteReportsAndKeepsTheOldFile) {
    Dir.Write("kept.txt", "old\nbytes");
    // The first command fails through this injected write error, the second because its folder
    // does not exist. Both must end in a report and not stop the run.
    Files.FailWrite(1);
    RunText("--SaveFile=" + Dir.Path() + "/,kept,.txt,bX+\r\n--SaveFile=/no/such/,x,.txt,bX+\r\n");
    EXPECT_THAT(UI.Errors(), ElementsAre("Error saving file " + Dir.Path() + "/kept.txt",
                                         "Error saving file /no/such/x.txt"));
    // The old content has to survive whole, so a failed save may not have truncated the file
    // beforehand. The lone LF would also show up a change of line ends.
    EXPECT_EQ(File("kept.txt"), "old\nbytes");
}

TEST_F(ProjectCommandsTest, NotAutoCreateRemovesOnlyTheFirstExactLine) {
    // The line for Form12 comes first and starts like the one for Form1, so a search by prefix
    // would remove the wrong line. The Form1 line stands twice to show that one call removes one
    // line.
    RunText(
        "%%define bProject\r\n"
        "%%ifdefS xScript\r\n"
        "--CreateProject=P.cpp,,bProject+,cpApplication\r\n"
        "--NotAutoCreate=Form1\r\n"
        "--NotAutoCreate=Missing\r\n"
        "%%endifS\r\n"
        "%%ifdef bProject\r\n"
        "  Application->CreateForm(__classid(TForm12), &Form12);\r\n"
        "  Application->CreateForm(__classid(TForm1), &Form1);\r\n"
        "  Application->CreateForm(__classid(TForm1), &Form1);\r\n"
        "%%endif\r\n");
    // Of the two Form1 lines one is left. The call for Missing found no line, changed nothing and,
    // as the next check shows, reported nothing.
    EXPECT_EQ(Ide.Project()->Source->Source->Text(),
              "  Application->CreateForm(__classid(TForm12), &Form12);\r\n"
              "  Application->CreateForm(__classid(TForm1), &Form1);\r\n"
              "\r\n");
    EXPECT_THAT(UI.Errors(), IsEmpty());
}

// One case for the two suites on --EnsureUniqueName. An empty Form or Unit means that the command
// has to propose the name itself.
struct UniqueNames {
    // Used as the name of the test, so it must be plain letters or digits and differ from the
    // others in its list.
    const char* Name;
    const char* Form;      // nForm before
    const char* Unit;      // nUnit before
    const char* Expected;  // nForm/nUnit after
};

class UniqueNamesTest : public ProjectCommandsTest,
                        public ::testing::WithParamInterface<UniqueNames> {};

// Two units already: Unit1 with form Form3 and Unit2 with form MainForm, so the IDE proposes
// Unit3, and Form3 and MainForm clash.
TEST_P(UniqueNamesTest, CandidatesMoveOnTogetherUntilNeitherIsTaken) {
    // xDir is not set before the command, so that the check below can see it filled in.
    auto engine = RunText(std::string("--CreateProject=P.cpp,,,cpApplication\r\n"
                                      "--CreateForm=Form,Form3,Unit1,,,cmAddToProject\r\n"
                                      "--CreateForm=Form,MainForm,Unit2,,,cmAddToProject\r\n"
                                      "--SetVal=nForm,") +
                          GetParam().Form + "\r\n--SetVal=nUnit," + GetParam().Unit +
                          "\r\n--EnsureUniqueName=nForm,nUnit,xDir\r\n");
    EXPECT_EQ(Value(*engine, "nForm") + "/" + Value(*engine, "nUnit"), GetParam().Expected);
    // An empty folder variable gets the project's folder, with a closing slash so that a file name
    // can be joined to it directly.
    EXPECT_EQ(Value(*engine, "xDir"), Dir.Path() + "/");
}

// A form name ending in a number counts on from it: Form3 is taken, so Form3 with Main becomes
// Form4 with Main4. Without a number both names get a 1 appended: MainForm with the proposed Unit3
// becomes MainForm1 with Unit31. In the last case Unit1 is what clashes, and since the form's
// number is too large to count, a 1 is appended there too. A clash of either name moves both. Case
// counts here, unlike in --OpenForm.
INSTANTIATE_TEST_SUITE_P(
    Examples, UniqueNamesTest,
    ::testing::Values(UniqueNames{"AllEmptyFormClashes", "", "", "Form4/Unit4"},
                      UniqueNames{"NoClash", "Other", "", "Other/Unit3"},
                      UniqueNames{"NamedFormNotNumbered", "MainForm", "", "MainForm1/Unit31"},
                      UniqueNames{"NumberedFormCountsOn", "Form3", "Main", "Form4/Main4"},
                      UniqueNames{"CaseMatters", "mainform", "", "mainform/Unit3"},
                      UniqueNames{"TooLargeToCount", "Form99999999999", "Unit1",
                                  "Form999999999991/Unit11"}),
    [](const auto& test) { return std::string(test.param.Name); });

class UniqueNamesAfterChangesTest : public ProjectCommandsTest,
                                    public ::testing::WithParamInterface<UniqueNames> {};

// The names taken are those the project's units have now: Unit1's form was made as Form3 and
// renamed Renamed, and Unit5 with its form Loose lies beside the project, so that the IDE
// proposes Unit2.
TEST_P(UniqueNamesAfterChangesTest, OnlyWhatTheProjectsUnitsAreCalledNowClashes) {
    // Name=Renamed must follow directly on its --CreateForm, while that form is current. Loose is
    // made with cmShowForm and without cmAddToProject, which keeps it out of the project. An empty
    // Unit leaves out the --SetVal line, so nUnit is then not set at all.
    auto engine = RunText(
        std::string("--CreateProject=P.cpp,,,cpApplication\r\n"
                    "--CreateForm=Form,Form3,Unit1,,,cmAddToProject\r\n"
                    "Name=Renamed\r\n"
                    "--CreateForm=Form,Loose,Unit5,,,cmShowForm\r\n"
                    "--SetVal=nForm,") +
        GetParam().Form + "\r\n" +
        (*GetParam().Unit ? "--SetVal=nUnit," + std::string(GetParam().Unit) + "\r\n" : "") +
        "--EnsureUniqueName=nForm,nUnit,xDir\r\n");
    // Stops here if the setup failed, since the names below mean something only when the renaming
    // and both forms went through.
    ASSERT_THAT(UI.Errors(), IsEmpty());
    EXPECT_EQ(Value(*engine, "nForm") + "/" + Value(*engine, "nUnit"), GetParam().Expected);
}

// Form3 is free again after the renaming, so it is kept with the proposed Unit2. Renamed is taken
// and has no number, so a 1 is appended to both names, giving Renamed1 and Unit21. Loose and Unit5
// are in use in the IDE but not in the project, and are kept as given.
INSTANTIATE_TEST_SUITE_P(
    Examples, UniqueNamesAfterChangesTest,
    ::testing::Values(UniqueNames{"AFormsOldNameIsFree", "Form3", "", "Form3/Unit2"},
                      UniqueNames{"AFormsNewNameIsTaken", "Renamed", "", "Renamed1/Unit21"},
                      UniqueNames{"ALooseFormIsNoClash", "Loose", "", "Loose/Unit2"},
                      UniqueNames{"ALooseUnitIsNoClash", "Other", "Unit5", "Other/Unit5"}),
    [](const auto& test) { return std::string(test.param.Name); });

// A project opened from disk takes its units' names with it, and a closed one leaves none taken
// in the next.
TEST_F(ProjectCommandsTest, UniqueNamesFollowTheProjectOpen) {
    // The second project needs a folder of its own: the IDE refuses a second project in one
    // folder, and a folder that does not exist.
    std::filesystem::create_directory(Dir.Path() + "/next");
    auto engine = RunInSavedProject(
        "--SetVal=nForm,MainForm\r\n"
        "--EnsureUniqueName=nForm,nUnit,xDir\r\n"
        "--CreateProject=next/Q.cpp,,,cpApplication\r\n"
        "--SetVal=nForm2,MainForm\r\n"
        "--SetVal=nUnit2,Main\r\n"
        "--EnsureUniqueName=nForm2,nUnit2,xDir2\r\n");
    // MainForm is taken by the unit read from the saved project, so it and the proposed Unit1 each
    // get a 1 appended.
    EXPECT_EQ(Value(*engine, "nForm") + "/" + Value(*engine, "nUnit"), "MainForm1/Unit11");
    // The same two names that P holds pass unchanged, because Q has no units yet.
    EXPECT_EQ(Value(*engine, "nForm2") + "/" + Value(*engine, "nUnit2"), "MainForm/Main");
    EXPECT_THAT(UI.Errors(), IsEmpty());
}

TEST_F(ProjectCommandsTest, AFolderAlreadyGivenIsKept) {
    auto engine = RunText("--SetVal=xDir,/elsewhere/\r\n--EnsureUniqueName=nForm,nUnit,xDir\r\n");
    EXPECT_EQ(Value(*engine, "xDir"), "/elsewhere/");
    // Proposing a unit name works with no project open as well, and starts at Unit1.
    EXPECT_EQ(Value(*engine, "nUnit"), "Unit1");
}

// Files a script says exist are opened as they stand on disk, not made from the macro, and are
// no files the project refuses to replace.
TEST_F(ProjectCommandsTest, ExistingFilesAreOpenedAsTheyStand) {
    // The contents are all different, and none is the macro's own text, so each check below shows
    // which file was read.
    Dir.Write("P.cpp", "#pragma hdrstop\r\nmine\r\n");
    Dir.Write("P.bpr", "my options");
    Dir.Write("Old.cpp", "my unit");
    Dir.Write("Old.h", "my header");
    Dir.Write("Notes.txt", "my notes");
    RunText(
        "%%ifdefS xScript\r\n"
        "--CreateProject=P.cpp,P.bpr,,cpApplication|cpExisting\r\n"
        "--CreateForm=Form,OldForm,Old,,,cmAddToProject|bExisting\r\n"
        "--CreateFile=Notes,.txt,,,bExisting\r\n"
        "%%endifS\r\n"
        "%%ifndefS xScript\r\n"
        "from the macro\r\n"
        "%%endifS\r\n");
    EXPECT_THAT(UI.Errors(), IsEmpty());
    ASSERT_NE(Ide.Project(), nullptr);
    EXPECT_EQ(Ide.Project()->Source->Source->Text(),
              "#pragma hdrstop\r\nUSEFORM(\"Old.cpp\", OldForm);\r\nmine\r\n");
    EXPECT_EQ(Ide.Project()->Options->Source->Text(), "my options");
    EXPECT_EQ(Ide.Project()->Units.at(0)->Source->Text(), "my unit");
    EXPECT_EQ(Ide.Project()->Units.at(0)->Header->Text(), "my header");
    EXPECT_EQ(Ide.LooseModules().at(0)->Source->Text(), "my notes");
    EXPECT_THAT(Ide.RefusedFiles(), IsEmpty());
}

TEST_F(ProjectCommandsTest, NewUnitNamesPassOverFilesOnDisk) {
    // A source file alone or a header alone is enough to take a name: Unit1 falls to the first and
    // Unit2 to the second. The form then gets the unit's number, Form3.
    Dir.Write("Unit1.cpp", "");
    Dir.Write("Unit2.h", "");
    auto engine = RunText("--EnsureUniqueName=nForm,nUnit,xDir\r\n");
    EXPECT_EQ(Value(*engine, "nUnit"), "Unit3");
    EXPECT_EQ(Value(*engine, "nForm"), "Form3");
}

// A saved project opened again: its units are closed until a form of theirs is asked for,
// and the form name is matched ignoring case.
TEST_F(ProjectCommandsTest, OpenProjectAndOpenFormFindSavedUnits) {
    auto engine = RunInSavedProject(
        "--IsProjectValid=project\r\n"
        "--OpenForm=mainform\r\n"
        "--IsFormValid=form\r\n"
        "--OpenForm=Nobody\r\n"
        "--IsFormValid=nobody\r\n");
    EXPECT_EQ(Value(*engine, "project"), "true");
    EXPECT_EQ(Value(*engine, "form"), "true");
    // A form that is not found leaves no form current, in place of the one opened before, and is
    // not reported as an error.
    EXPECT_EQ(Value(*engine, "nobody"), "");
    EXPECT_THAT(Units(), ElementsAre("Main"));
    EXPECT_THAT(UI.Errors(), IsEmpty());
}

// After the project is closed nothing acts on what it held: the form and component go.
TEST_F(ProjectCommandsTest, CloseProjectDropsTheContext) {
    auto engine = RunText(
        "--CreateProject=P.cpp,,,cpApplication\r\n"
        "--CreateForm=Form,Form1,Unit1,,,cmAddToProject\r\n"
        "--CloseProject=done\r\n"
        "--IsFormValid=form\r\n"
        "--IsProjectValid=project\r\n"
        "Caption=ignored\r\n");
    // The variable named in --CloseProject is set to true when the project was saved and closed;
    // the next test shows it empty when it was not.
    EXPECT_EQ(Value(*engine, "done"), "true");
    EXPECT_EQ(Value(*engine, "form"), "");
    EXPECT_EQ(Value(*engine, "project"), "");
    // The Caption line finds no current component and is passed over without a report.
    EXPECT_THAT(UI.Errors(), IsEmpty());
    EXPECT_TRUE(OnDisk("Unit1.cpp"));
}

TEST_F(ProjectCommandsTest, CloseProjectThatCannotSaveKeepsItOpen) {
    // Set before the run so that the save made by --CloseProject meets the failure.
    Files.FailWrite(1, true);
    auto engine = RunText(
        "--CreateProject=P.cpp,,,cpApplication\r\n"
        "--CloseProject=done\r\n"
        "--IsProjectValid=project\r\n");
    EXPECT_EQ(Value(*engine, "done"), "");
    // The script keeps its project after a failed close, so its later commands can still work on
    // it.
    EXPECT_EQ(Value(*engine, "project"), "true");
    EXPECT_NE(Ide.Project(), nullptr);
}

// A creation on a file that another module of the IDE holds is refused, naming whose file it
// is, in the run that made the module and in a later run that opened the saved project.
TEST_F(ProjectCommandsTest, ACreationOnAFileTheIdeHoldsIsRefusedNamingWhoseItIs) {
    // The same lines run twice, and both runs are held against one list of messages. None of the
    // --CreateFile lines asks to join the project, so the refusal cannot depend on that flag.
    const std::string creations =
        "--CreateFile=Main,.dfm,,,cmMarkModified\r\n"
        "--CreateFile=Main,.h,,,cmMarkModified\r\n"
        "--CreateFile=P,.qvproj,,,cmMarkModified\r\n"
        "--CreateFile=P,.bpr,,,cmMarkModified\r\n"
        "--CreateProject=Q.cpp,,,cpApplication\r\n";
    auto refusal = [this](const std::string& file, const std::string& whose) {
        return "EFCreateError: Cannot create file " + Dir.Path() + "/" + file + ": it is " + whose +
               ", which the IDE holds already";
    };
    // In the order of the creation lines. The last message is worded differently because the
    // folder is what is taken: Q.cpp itself does not exist.
    const std::vector<std::string> expected{
        refusal("Main.dfm", "the form file of the unit Main"),
        refusal("Main.h", "the header of the unit Main"),
        refusal("P.qvproj", "the project file of P"), refusal("P.bpr", "the options file of P"),
        "EFCreateError: Cannot create project " + Dir.Path() + "/Q.cpp: the folder " + Dir.Path() +
            " holds the project " + Dir.Path() + "/P.qvproj, and a folder holds one project"};
    RunText(
        "--CreateProject=P.cpp,P.bpr,,cpApplication\r\n"
        "--CreateForm=Form,Main,Main,,,cmAddToProject\r\n" +
        creations);
    EXPECT_EQ(UI.Errors(), expected);
    // Closing saves the project, so the second IDE has files to open, and releases it before that
    // IDE does so.
    ASSERT_TRUE(Ide.CloseProject());
    const std::string form = File("Main.dfm");

    ui::TScriptedUserInterface ui;
    // A new IDE on the same folder knows the project only from its files, so ownership of Main.h
    // and Main.dfm has to be worked out from those.
    ide::TIde reopened(Dir.Path(), Files);
    ASSERT_TRUE(reopened.OpenProject("P.qvproj"));
    TEngineHost host{&ui, &reopened, &PackageModule(), &Files};
    // Declared after the IDE and the user interface it points to, so it is destroyed before them.
    TZedoDirerator engine(nullptr, host, Dir.Write("again.mac", creations), "again.mac");
    engine.Run();
    EXPECT_EQ(ui.Errors(), expected);
    EXPECT_THAT(reopened.RefusedFiles(), IsEmpty());
    // Saving after the refusals would write out any module wrongly made for Main.dfm; the
    // comparison below shows that the form file is still as it was.
    ASSERT_THAT(reopened.SaveAll(), IsEmpty());
    EXPECT_EQ(File("Main.dfm"), form);
}

// A name that would break the project file's lines is refused when the unit or project is
// made, so that every project saved can be opened again.
TEST_F(ProjectCommandsTest, ANameWithALineEndOrNulIsRefused) {
    // One macro file serves each turn of the loop. The bad name is used once as a unit and once as
    // a project file name, with a good project saved in between.
    const std::string macro = Dir.Write("names.mac",
                                        "--CreateProject=P.cpp,,,cpApplication\r\n"
                                        "--CreateForm=Form,F1,%nUnit%,,,cmAddToProject\r\n"
                                        "--CloseProject=closed\r\n"
                                        "--CreateProject=%nUnit%.cpp,,,cpApplication\r\n");
    // The NUL case gives its length, because a string built from the literal alone would end after
    // the x.
    for (const std::string& name :
         {std::string("x\ny"), std::string("x\ry"), std::string("x\0y", 3)}) {
        // A new folder for each name, since a folder holds one project and the turn before has
        // left P in its own.
        const testing_support::TempDir folder;
        ui::TScriptedUserInterface ui;
        ide::TIde ide(folder.Path(), Files);
        TEngineHost host{&ui, &ide, &PackageModule(), &Files};
        TZedoDirerator engine(nullptr, host, macro, "names.mac");
        // Set from outside because a line end written into a --SetVal line would end that line of
        // the macro.
        engine.SetVal("nUnit", name);
        engine.Run();
        // One error for the form and one for the second project. A fatal check, with the errors
        // printed.
        ASSERT_EQ(ui.Errors().size(), 2u) << testing::PrintToString(ui.Errors());
        for (const std::string& error : ui.Errors()) {
            EXPECT_THAT(error, HasSubstr("a file name cannot hold a line end or a NUL byte"));
            // The message shows the bad byte as a backslash, an x and its code, so the raw byte
            // never reaches the text of the report.
            EXPECT_THAT(error, HasSubstr("/x\\x"));
        }
        ide::TIde reopened(folder.Path(), Files);
        // The good project must open in a new IDE, without the unit that was refused.
        ASSERT_TRUE(reopened.OpenProject("P.qvproj"));
        EXPECT_THAT(reopened.Project()->Units, IsEmpty());
    }
}

// A project opened again while it is open is read as its close saved it: nothing made before
// is lost.
TEST_F(ProjectCommandsTest, OpeningTheOpenProjectReadsWhatItsCloseSaved) {
    // The first close leaves a project file without units on disk. If the second --OpenProject
    // read that file before the open project was saved, Unit1 and its Caption would be gone.
    auto engine = RunText(
        "--CreateProject=P.cpp,,,cpApplication\r\n"
        "--CloseProject=closed\r\n"
        "--OpenProject=P.qvproj\r\n"
        "--CreateForm=Form,Form1,Unit1,,,cmAddToProject\r\n"
        "Caption=Kept\r\n"
        "--OpenProject=P.qvproj\r\n"
        "--IsProjectValid=project\r\n"
        "--OpenForm=Form1\r\n"
        "--GetProp=Caption,caption\r\n");
    EXPECT_THAT(UI.Errors(), IsEmpty());
    EXPECT_EQ(Value(*engine, "project"), "true");
    EXPECT_EQ(Value(*engine, "caption"), "Kept");
    EXPECT_THAT(Units(), ElementsAre("Unit1"));
    EXPECT_THAT(File("P.qvproj"), HasSubstr("Unit=Unit1.cpp"));
}

}  // namespace
