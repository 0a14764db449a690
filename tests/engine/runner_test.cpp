/*
 * Runs short macro scripts through the engine and checks the values they leave and the boxes they
 * raise. Most tests pass a script to RunText and read the outcome with Value, which answers
 * "<undefined>" for a key that nothing defines, so an empty value can be told from a missing one.
 * UI records the boxes in the order they come: Errors gives the error boxes, BoxTexts those the
 * script asked for. Tests that need an engine before a run, or none at all, build it with
 * NewEngine and call it directly.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using RunnerTest = EngineTest;

TEST_F(RunnerTest, CommandNamesMatchAtTheStartAndWithTheirCase) {
    // Every SetVal line has a key of its own, so the lookups below tell which of the lines ran.
    auto engine = RunText(
        "--SetValue=long,yes\r\n"  // starts with --SetVal: runs it
        "--setval=lower,yes\r\n"   // not a command: a property line, with nothing current
        "--SetVal:colon,yes\r\n"   // any delimiter will do for a command
        "--Set(Val=paren,yes\r\n"  // the word before "(" is no command: ignored
        "--Bogus=1\r\n"
        "--Icon=*MAINICON\r\n"  // only a command while a component is current
        "--SetVal\r\n");        // no delimiter: the word is the line, arguments empty
    EXPECT_EQ(Value(*engine, "long"), "yes");
    EXPECT_EQ(Value(*engine, "lower"), "<undefined>");
    EXPECT_EQ(Value(*engine, "colon"), "yes");
    EXPECT_EQ(Value(*engine, "paren"), "<undefined>");
    // The one error comes from the bare --SetVal, whose empty arguments hold no key and value. The
    // unknown words before it raise none.
    EXPECT_THAT(UI.Errors(), ElementsAre("Bad SetVal command"));
}

TEST_F(RunnerTest, TheParenthesisFormLosesItsLastCharacter) {
    auto engine = RunText(
        "--SetVal (closed,abc)\r\n"
        "--SetVal (bracket,abc]\r\n"
        "--SetVal (open,abc\r\n");
    EXPECT_EQ(Value(*engine, "closed"), "abc");
    EXPECT_EQ(Value(*engine, "bracket"), "abc");
    // The last character goes without a look at what it is: "open,abc" is cut to "open,ab", so a
    // forgotten parenthesis costs the value its "c".
    EXPECT_EQ(Value(*engine, "open"), "ab");
}

// Each line is expanded only when the run reaches it. Expanding the whole text up front could not
// give one %k% two different values.
TEST_F(RunnerTest, AValueSetOnOneLineShowsOnTheNext) {
    RunText(
        "--SetVal=k,first\r\n"
        "--MessageBox=%k%,t,MB_OK\r\n"
        "--SetVal=k,second\r\n"
        "--MessageBox=%k%,t,MB_OK\r\n");
    EXPECT_THAT(BoxTexts(), ElementsAre("first", "second"));
}

TEST_F(RunnerTest, KeyLookupPutsScriptValuesOverSwitchesOverBuiltInKeys) {
    auto engine = NewEngine("unused.mac", "test");
    engine->ParseCodeFlags("bBody+bOther-xScript+");
    EXPECT_EQ(Value(*engine, "bBody"), "true");
    // A switch with a minus sign is defined but empty, which is not the same as "<undefined>".
    EXPECT_EQ(Value(*engine, "BOTHER"), "");       // switches ignore letter case
    EXPECT_EQ(Value(*engine, "xScript"), "true");  // a switch over the built-in key
    EXPECT_EQ(Value(*engine, "xHeader"), "");
    EXPECT_EQ(Value(*engine, "XHEADER"), "<undefined>");  // built-in keys keep their case
    EXPECT_EQ(Value(*engine, "nothing"), "<undefined>");

    // Script values match in any letter case, even over a built-in key: XHEADER set here answers
    // for xHeader below.
    engine->SetVal("BBODY", "script");
    engine->SetVal("XHEADER", "over");
    EXPECT_EQ(Value(*engine, "bBody"), "script");
    EXPECT_EQ(Value(*engine, "xHeader"), "over");

    // Clearing removes the switches altogether: bOther goes from empty to undefined.
    engine->ClearCodeFlags();
    EXPECT_EQ(Value(*engine, "bOther"), "<undefined>");
}

TEST_F(RunnerTest, KeyLookupWithoutFoundStillAnswers) {
    auto engine = NewEngine("unused.mac", "test");
    engine->SetVal("k", "v");
    // Starts with text in it, so a lookup that left its output alone would show. An unknown key
    // must empty the string, not keep the last answer.
    std::string value = "stale";
    engine->KeyLookup("k", nullptr, value);
    EXPECT_EQ(value, "v");
    engine->KeyLookup("unknown", nullptr, value);
    EXPECT_EQ(value, "");
}

TEST_F(RunnerTest, ScriptValuesOverrideDefinitionsAndXScriptIsOnWhileRunning) {
    RunText(
        "%%define greet fromdef\r\n"
        "--MessageBox=%greet%,t,MB_OK\r\n"
        "--SetVal=GREET,fromscript\r\n"
        "--MessageBox=%greet%,t,MB_OK\r\n"
        "--MessageBox=[%xScript%][%xHeader%][%xOption%],t,MB_OK\r\n");
    // While the script runs, xHeader and xOption are defined but empty, so they expand to nothing
    // and raise no undefined-key error.
    EXPECT_THAT(BoxTexts(), ElementsAre("fromdef", "fromscript", "[true][][]"));
}

TEST_F(RunnerTest, ErrorsNameTheCallPathAndShiftKeepsThemQuiet) {
    auto engine = NewEngine(Dir.Write("faulty.mac",
                                      "--SetVal=x\r\n"
                                      "%missing%\r\n"
                                      "--SetVal=after,done\r\n"),
                            "faulty caller");
    // Neither fault stops the run: the third line still sets its value.
    engine->Run();
    ASSERT_EQ(UI.Boxes.size(), 2u);
    EXPECT_EQ(UI.Boxes[0].Text, "Bad SetVal command");
    EXPECT_EQ(UI.Boxes[0].Caption, "Error in faulty caller");
    EXPECT_EQ(UI.Boxes[0].Flags, ui::MB_OK);
    EXPECT_EQ(UI.Boxes[1].Text, "***undefined-missing***");
    EXPECT_EQ(Value(*engine, "after"), "done");

    // Both engines report to the same UI, so the boxes of the first run have to go before the
    // second is judged.
    UI.Boxes.clear();
    UI.Shift = true;
    auto quiet = RunText("--SetVal=x\r\n--SetVal=after,done\r\n", "quiet.mac");
    EXPECT_THAT(UI.Boxes, IsEmpty());
    EXPECT_EQ(Value(*quiet, "after"), "done");
}

// Shift is for running through a faulty script: the boxes the script asks for still come, and
// a called macro's faults are as quiet as its caller's.
TEST_F(RunnerTest, ShiftQuietsOnlyErrorBoxesAndQuietsThemInCalledMacrosToo) {
    UI.Shift = true;
    UI.Answers = {ui::IDYES};
    const std::string child = Dir.Write("child.mac",
                                        "--SetVal=broken\r\n"
                                        "%missing%\r\n"
                                        "--MessageBox=from the child,t,MB_OK\r\n");
    auto engine = RunText("--MessageBox=Proceed?,t,MB_YESNO,answer\r\n--Call=" + child +
                          "\r\n--SetVal=x\r\n");
    // Three faults stay quiet: the child's bad SetVal and undefined key, and the caller's own bad
    // SetVal after the call.
    EXPECT_THAT(UI.Errors(), IsEmpty());
    EXPECT_THAT(BoxTexts(), ElementsAre("Proceed?", "from the child"));
    EXPECT_EQ(Value(*engine, "answer"), "IDYES");
}

TEST_F(RunnerTest, AnEmptyMacroNameIsReportedAndRunsNothing) {
    NewEngine("", "")->Run();
    // The two spaces stand around the empty name.
    EXPECT_THAT(UI.Errors(), ElementsAre("Macro  not found"));
}

TEST_F(RunnerTest, AnUnreadableFileEndsTheRun) {
    auto engine = NewEngine(MacroPath("absent.mac"), "absent.mac");
    // Unlike an empty name, a file that cannot be opened raises no box: the exception leaves Run,
    // and the caller has to handle it.
    EXPECT_THROW(engine->Run(), classlib::EFOpenError);
    EXPECT_THAT(UI.Boxes, IsEmpty());
}

TEST_F(RunnerTest, CodeSwitchesAreCutAfterEachSign) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"bBody+bOther-", {"bBody+", "bOther-"}},
        {"bBody+bOther", {"bBody+"}},
        {"bBody+ bOther-", {"bBody+", " bOther-"}},
        {"+", {"+"}},
        {"", {}},
    };
    auto engine = NewEngine("unused.mac", "test");
    for (const auto& [code, flags] : cases) {
        engine->ParseCodeFlags(code);
        for (const std::string& flag : flags) {
            // The last character is the sign and the rest the key: "bBody+" gives bBody, expected
            // "true". The piece "+" gives an empty key, which is looked up like the others.
            const std::string key = flag.substr(0, flag.size() - 1);
            EXPECT_EQ(Value(*engine, key), flag.back() == '+' ? "true" : "") << code;
        }
    }
    // The first case had defined bOther as off. That it is undefined now shows that earlier
    // switches do not linger, and that a last name without a sign defines nothing.
    engine->ParseCodeFlags("bBody+bOther");
    EXPECT_EQ(Value(*engine, "bOther"), "<undefined>");
}

// An entry is cut at its first equals sign, so "a=x=y" gives a the value "x=y", and the spaces
// around a value stay. "b" has no sign and defines nothing, hence the error from the %b% line.
TEST_F(RunnerTest, RunMacroStartsWithTheValuesThatHaveAnEqualsSign) {
    classlib::TStringList values;
    values.Add("a=x=y");
    values.Add("b");
    values.Add("d= e ");
    RunMacro(Host, Dir.Write("values.mac", "--MessageBox=[%a%][%d%],t,MB_OK\r\n%b%\r\n"),
             "values.mac", &values);
    EXPECT_THAT(BoxTexts(), ElementsAre("[x=y][ e ]"));
    EXPECT_THAT(UI.Errors(), ElementsAre("***undefined-b***"));
}

}  // namespace
