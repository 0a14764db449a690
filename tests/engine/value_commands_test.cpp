/*
 * Checks the commands that store values for later lines: SetVal, GetVals, MessageBox and the
 * validity and installation queries. Each test runs a script against a scripted user interface and
 * then reads the engine's values. Dialog edits and button answers are put into UI before the run,
 * since the script asks for them while it runs. A faulty line shows up in UI.Errors and the lines
 * after it still run, so one script can hold several faults.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using ValueCommandsTest = EngineTest;

TEST_F(ValueCommandsTest, SetValNeedsExactlyTwoItems) {
    auto engine = RunText(
        "--SetVal=empty,\"\"\r\n"
        "--SetVal=comma,\r\n"
        "--SetVal=one\r\n"
        "--SetVal=a,b,c\r\n"
        "--SetVal=Key,one\r\n"
        "--SetVal=KEY,two\r\n");
    EXPECT_EQ(Value(*engine, "empty"), "");
    // A trailing comma makes no empty second item, so this line has one item and fails. The quoted
    // "" on the line before does count as an item.
    EXPECT_EQ(Value(*engine, "comma"), "<undefined>");
    EXPECT_EQ(Value(*engine, "a"), "<undefined>");
    EXPECT_EQ(Value(*engine, "key"), "two");
    EXPECT_THAT(UI.Errors(),
                ElementsAre("Bad SetVal command", "Bad SetVal command", "Bad SetVal command"));
    ASSERT_EQ(engine->GetValueKeys().Count(), 2);  // the second Key replaced the first
    // Index 0 is "empty". The key keeps the spelling it was first set with, though KEY gave it its
    // present value.
    EXPECT_EQ(engine->GetValueKeys().Strings(1), "Key");
}

TEST_F(ValueCommandsTest, GetValsShowsEveryKeyAndDefinesTheNewOnes) {
    auto engine = RunText(
        "--SetVal=a,1\r\n"
        "--GetVals (a, fresh)\r\n"
        "%%ifdef fresh\r\n"
        "--MessageBox=fresh is set,t,MB_OK\r\n"
        "%%endif\r\n");
    ASSERT_EQ(UI.ValuesShown.size(), 1u);
    EXPECT_THAT(UI.ValuesShown[0].Keys, ElementsAre("a", "fresh"));
    EXPECT_THAT(UI.ValuesShown[0].Values, ElementsAre("1", ""));
    // The new key is defined but empty, and %%ifdef takes an empty value as not set, so the
    // script's box is skipped.
    EXPECT_EQ(Value(*engine, "fresh"), "");
    EXPECT_THAT(UI.Boxes, IsEmpty());  // no box, and no undefined-key report either
}

TEST_F(ValueCommandsTest, GetValsStoresWhatTheDialogHolds) {
    // Plays the user on three rows: a, then c twice, because the command below names c twice.
    UI.OnValues = [](classlib::TStringList& keys, classlib::TStringList& values) {
        values.SetString(0, "typed");
        keys.SetString(1, "B");  // renamed to another value: that one is overwritten
        values.SetString(1, "moved");
        keys.SetString(2, "nowhere");  // renamed to no value: ignored
        values.SetString(2, "lost");
    };
    auto engine = RunText(
        "--SetVal=a,1\r\n"
        "--SetVal=b,2\r\n"
        "--SetVal=c,3\r\n"
        "--GetVals=a,c,c\r\n");
    EXPECT_EQ(Value(*engine, "a"), "typed");
    EXPECT_EQ(Value(*engine, "b"), "moved");
    // Both rows of c were renamed, so neither wrote back to c and it keeps its old value.
    EXPECT_EQ(Value(*engine, "c"), "3");
    EXPECT_EQ(Value(*engine, "nowhere"), "<undefined>");
}

struct BoxCase {
    const char* buttons;
    unsigned flags;
    int answer;
    // An accepting button stores its name; Cancel and No store an empty string.
    const char* stored;
};

TEST_F(ValueCommandsTest, MessageBoxStoresTheButtonPressed) {
    const BoxCase cases[] = {
        {"MB_OK", ui::MB_OK, ui::IDOK, "IDOK"},
        {"MB_OKCANCEL", ui::MB_OKCANCEL, ui::IDCANCEL, ""},
        {"MB_YESNOCANCEL", ui::MB_YESNOCANCEL, ui::IDYES, "IDYES"},
        {"MB_YESNO", ui::MB_YESNO, ui::IDNO, ""},
    };
    for (const BoxCase& c : cases) {
        UI.Boxes.clear();
        UI.Answers = {c.answer};
        // The key starts as "stale", so an empty result proves that the box cleared it and did not
        // just leave it alone.
        auto engine = RunText("--SetVal=answer,stale\r\n--MessageBox=body,title," +
                              std::string(c.buttons) + ",answer\r\n");
        ASSERT_EQ(UI.Boxes.size(), 1u) << c.buttons;
        EXPECT_EQ(UI.Boxes[0].Flags, c.flags) << c.buttons;
        EXPECT_EQ(Value(*engine, "answer"), c.stored) << c.buttons;
    }
}

// The body goes through two steps. SplitArgs leaves \r and \n as they are but halves a doubled
// backslash, so the \\n after "two" reaches the command as \n and becomes a line break as well.
TEST_F(ValueCommandsTest, MessageBoxTurnsEscapesOfTheBodyIntoLineBreaks) {
    RunText("--MessageBox (\"one\\r\\ntwo\\\\n\",\"a\\nb\",MB_OK,k)\r\n");
    ASSERT_EQ(UI.Boxes.size(), 1u);
    EXPECT_EQ(UI.Boxes[0].Text, "one\r\ntwo\n");  // "\\\\n" came out of SplitArgs as "\\n"
    EXPECT_EQ(UI.Boxes[0].Caption, "a\\nb");      // the title is left alone
}

TEST_F(ValueCommandsTest, MessageBoxWithThreeItemsSetsNoKeyAndAnEmptyTitleIsTheCallPath) {
    auto engine = RunText("--MessageBox=body,,MB_OK\r\n", "caller.mac");
    ASSERT_EQ(UI.Boxes.size(), 1u);
    EXPECT_EQ(UI.Boxes[0].Caption, "caller.mac");
    // Three items are enough, although the fault message speaks of four; the answer is then stored
    // nowhere.
    EXPECT_EQ(engine->GetValueKeys().Count(), 0);
}

// Two items are too few and five too many. The button word must match whole and in its case, so
// neither a combination of flags nor mb_ok is taken.
TEST_F(ValueCommandsTest, MessageBoxFaultsShowNoBox) {
    auto engine = RunText(
        "--MessageBox=a,b\r\n"
        "--MessageBox=a,b,MB_OK,k,e\r\n"
        "--MessageBox=a,b,MB_OK|MB_ICONSTOP,k\r\n"
        "--MessageBox=a,b,mb_ok,k\r\n");
    EXPECT_THAT(UI.Errors(), ElementsAre("MessageBox: need 4 arguments a,b",
                                         "MessageBox: need 4 arguments a,b,MB_OK,k,e",
                                         "MessageBox incorect button argument MB_OK|MB_ICONSTOP",
                                         "MessageBox incorect button argument mb_ok"));
    EXPECT_THAT(BoxTexts(), IsEmpty());
    // A refused line does not touch its key, not even to empty it.
    EXPECT_EQ(Value(*engine, "k"), "<undefined>");
}

TEST_F(ValueCommandsTest, ValidityCommandsStoreWhatIsAtHand) {
    auto engine = RunText(
        "--IsFormValid=form\r\n"
        "--IsComponentValid=component\r\n"
        "--IsProjectValid=project\r\n"
        "--IsFormValid=\r\n");
    EXPECT_EQ(Value(*engine, "form"), "");
    EXPECT_EQ(Value(*engine, "component"), "");
    EXPECT_EQ(Value(*engine, "project"), "");
    // The keys lie in the order they were set, so the empty one, set last, is at index 3.
    EXPECT_EQ(engine->GetValueKeys().Strings(3), "");  // an empty key is a key like any other

    auto withProject = RunText(
        "--CreateProject=Project1.cpp,Project1.bpr,,cpApplication\r\n"
        "--CreateForm=Form,Form1,Unit1,,,cmAddToProject\r\n"
        "--IsProjectValid=project\r\n"
        "--IsFormValid=form\r\n"
        "--IsComponentValid=component\r\n",
        "project.mac");
    EXPECT_EQ(Value(*withProject, "project"), "true");
    EXPECT_EQ(Value(*withProject, "form"), "true");
    // The script creates no component of its own; after CreateForm the check holds all the same.
    EXPECT_EQ(Value(*withProject, "component"), "true");
    EXPECT_THAT(UI.Errors(), IsEmpty());
}

TEST_F(ValueCommandsTest, IsComponentInstalledNamesTheModuleOfTheClass) {
    auto engine = RunText(
        "--IsComponentInstalled=TButton,button\r\n"
        "--IsComponentInstalled=TPageControl,pages\r\n"
        "--IsComponentInstalled=tbutton,lower\r\n"
        "--IsComponentInstalled=TButton\r\n");
    EXPECT_EQ(Value(*engine, "button"), "StdComponents");
    EXPECT_EQ(Value(*engine, "pages"), "Win32Components");
    // Class names are matched with their case. A class that is not found is an answer and no
    // fault: it stores an empty string, and only the line without a key is reported.
    EXPECT_EQ(Value(*engine, "lower"), "");
    EXPECT_THAT(UI.Errors(),
                ElementsAre("IsComponentInstalled: expecting TComponent,key but got TButton"));
}

TEST_F(ValueCommandsTest, IsComponentInstalledTakesTheFirstModuleAndClearsAKeyNotFound) {
    ide::TComponentLibrary library;
    // TShared is in two modules, and the one installed first must answer.
    library.Install({"First", {"TOther"}});
    library.Install({"Second", {"TShared"}});
    library.Install({"Third", {"TShared", "TLast"}});
    ide::TIde ide(Dir.Path(), Files, std::move(library));
    // Has to come before RunText, so that the script asks this library. The IDE is declared ahead
    // of the engine and so outlives it.
    Host.ToolServices = &ide;
    auto engine = RunText(
        "--SetVal=missing,stale\r\n"
        "--IsComponentInstalled=TShared,shared\r\n"
        "--IsComponentInstalled=TLast,last\r\n"
        "--IsComponentInstalled=TMissing,missing\r\n");
    EXPECT_EQ(Value(*engine, "shared"), "Second");
    EXPECT_EQ(Value(*engine, "last"), "Third");
    // Emptied and not left at "stale", so a script cannot take an old answer for a new one.
    EXPECT_EQ(Value(*engine, "missing"), "");
}

}  // namespace
