#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace {

using ::testing::ElementsAre;

using SourceTest = EngineTest;

// The source expansions are asked for while a command runs; the values dialog is the one
// place a test can step in mid-run until the creating commands exist.
TEST_F(SourceTest, SourceIsTheMacroWithXScriptOffAndTheRunGoesOnUndisturbed) {
    std::unique_ptr<TZedoDirerator> engine;
    std::vector<std::string> sources;
    UI.OnValues = [&](classlib::TStringList&, classlib::TStringList&) {
        sources.push_back(engine->ModuleSource(false, "Unit1", "Form1", "TForm"));
        sources.push_back(engine->ModuleSource(true, "Unit2", "Form2", "TForm"));
        sources.push_back(engine->ProjectSource(true, "Project1"));
    };
    engine = NewEngine(Dir.Write("source.mac",
                                 "%%ifdefS xScript\r\n"
                                 "--GetVals=k\r\n"
                                 "--MessageBox=[%xScript%][%xHeader%][%xOption%][%xCreatedUnit%],t,"
                                 "MB_OK\r\n"
                                 "%%endifS\r\n"
                                 "%%ifndefS xScript\r\n"
                                 "%xCreatedUnit% %xCreatedForm% %xCreatedAncestor% "
                                 "[%xHeader%][%xOption%] %xCreatedProject%\r\n"
                                 "%%endifS\r\n"),
                       "source.mac");
    engine->Run();
    // The empty last line is the preprocessor's own, as for every text that ends in a line end.
    EXPECT_THAT(sources, ElementsAre("Unit1 Form1 TForm [][] \r\n\r\n",
                                     "Unit2 Form2 TForm [true][] \r\n\r\n",
                                     "Unit2 Form2 TForm [][true] Project1\r\n\r\n"));
    // The flags are back, the created names stay for the lines after the command.
    EXPECT_THAT(BoxTexts(), ElementsAre("[true][][][Unit2]"));
    EXPECT_EQ(Value(*engine, "xCreatedProject"), "Project1");
}

TEST_F(SourceTest, OutsideARunThereIsNoSource) {
    EXPECT_EQ(NewEngine("unused.mac", "test")->ModuleSource(false, "Unit1", "Form1", "TForm"), "");
}

}  // namespace
