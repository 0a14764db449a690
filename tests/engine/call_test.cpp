/*
 * Runs macros that call other macro files and checks what passes between caller and child. A child
 * starts with a copy of the caller's values and hands nothing back. Its errors are shown under the
 * chain of macro names, while a file that can't be opened ends the whole run with an exception.
 * Two bounds stop endless calls, one on the nesting depth and one on the calls of a run; a refused
 * call is reported and its caller goes on.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace {

using ::testing::ElementsAre;

using CallTest = EngineTest;

TEST_F(CallTest, TheCalledMacroWorksOnACopyOfTheValues) {
    const std::string child = Dir.Write("child.mac",
                                        "--MessageBox=child sees %a%,t,MB_OK\r\n"
                                        "--SetVal=a,changed\r\n"
                                        "--SetVal=fromChild,1\r\n");
    auto engine = RunText(
        "--SetVal=a,orig\r\n"
        "--Call=" +
        child +
        "\r\n"
        "--MessageBox=parent keeps %a%,t,MB_OK\r\n");
    EXPECT_THAT(BoxTexts(), ElementsAre("child sees orig", "parent keeps orig"));
    EXPECT_EQ(Value(*engine, "fromChild"), "<undefined>");
    EXPECT_EQ(engine->ComponentCount(), 0);  // the child is gone with its run
}

TEST_F(CallTest, ErrorsOfACalledMacroShowTheNestedPath) {
    const std::string inner = Dir.Write("inner.mac", "--SetVal=broken\r\n");
    const std::string outer = Dir.Write("outer.mac", "--Call (" + inner + ")\r\n");
    // The outer macro is called with an equals sign and calls the inner one with parentheses; both
    // forms work.
    RunText("--CallOuter=" + outer + "\r\n", "top.mac");  // a longer word runs --Call all the same
    ASSERT_EQ(UI.Boxes.size(), 1u);
    EXPECT_EQ(UI.Boxes[0].Caption, "Error in top.mac->" + outer + "->" + inner);
}

TEST_F(CallTest, AMissingCalledMacroEndsTheWholeRun) {
    const std::string path = Dir.Write("caller.mac", "--Call=" + MacroPath("absent.mac") +
                                                         "\r\n"
                                                         "--MessageBox=not reached,t,MB_OK\r\n");
    // The exception passes through the calling macro out of Run, so the message box on the next
    // line never appears.
    EXPECT_THROW(NewEngine(path, "caller.mac")->Run(), classlib::EFOpenError);
    EXPECT_TRUE(UI.Boxes.empty());
}

TEST_F(CallTest, AMacroThatCallsItselfStopsAtTheDepthBound) {
    const std::string self = MacroPath("self.mac");
    Dir.Write("self.mac",
              "--SetVal=depth,%depth%x\r\n"
              "--Call=" +
                  self +
                  "\r\n"
                  "--SetVal=back,yes\r\n");
    auto engine = NewEngine(self, "self.mac");
    // Set to empty before the run, so the first level makes it "x". Deeper levels add to their own
    // copies.
    engine->SetVal("depth", "");
    engine->Run();
    ASSERT_EQ(UI.Boxes.size(), 1u);
    const auto& box = UI.Boxes[0];
    EXPECT_EQ(box.Text, "Call of " + self + " refused: macros nested 64 deep");
    std::size_t arrows = 0;
    // Counts the arrows by searching on behind each one found. Names of 64 nested macros are
    // joined by 63 arrows.
    for (std::size_t at = box.Caption.find("->"); at != std::string::npos;
         at = box.Caption.find("->", at + 2)) {
        ++arrows;
    }
    EXPECT_EQ(arrows, static_cast<std::size_t>(kMaxCallDepth - 1));
    EXPECT_EQ(Value(*engine, "depth"), "x");  // the run itself went on past its call
    EXPECT_EQ(Value(*engine, "back"), "yes");
}

TEST_F(CallTest, AMacroThatCallsItselfTwiceStopsAtTheBoundOfTheWholeRun) {
    // Each level calls the next twice: the depth bound alone would let it run 2^63 times.
    const std::string self = MacroPath("self3.mac");
    Dir.Write("self3.mac",
              "--MessageBox=ran,t,MB_OK\r\n"
              "--Call=" +
                  self + "\r\n--Call=" + self + "\r\n--SetVal=done,yes\r\n");
    auto engine = NewEngine(self, "self3.mac");
    engine->Run();
    // One box comes from the first macro and one from each accepted call; refused calls run
    // nothing and add none.
    EXPECT_EQ(BoxTexts().size(), static_cast<std::size_t>(1 + kMaxCallsPerRun));
    // Each bound says so once, however often it refuses.
    EXPECT_THAT(UI.Errors(),
                ElementsAre("Call of " + self + " refused: macros nested 64 deep",
                            "Call of " + self + " refused: the run has made 10000 calls"));
    EXPECT_EQ(Value(*engine, "done"), "yes");  // the run went on to its end
}

}  // namespace
