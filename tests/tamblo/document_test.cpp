// The document without a window: the faults of an expansion and the macro lines they came from,
// and the files of the two panes with the state that follows their loads and saves.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/classlib/exceptions.h"
#include "support/case_name.h"
#include "tamblo/Tamblo_document.h"
#include "tamblo_fixture.h"

namespace {

struct FaultCase {
    const char* name;
    QString macro;
    QString keys;
    int faults;
};

class FaultCountTest : public ::testing::TestWithParam<FaultCase> {};

// An unknown key is a fault where the preprocessor writes its text, however often that text
// reaches the output; the same text typed into the macro is none.
TEST_P(FaultCountTest, CountsMarkersAndUnknownKeysWhereTheyLand) {
    TTestFileStore files;
    TEditDocument document(files);
    document.KeysChanged(GetParam().keys);
    document.Expand(GetParam().macro);
    EXPECT_EQ(document.FaultCount(), GetParam().faults) << document.Output();
}

INSTANTIATE_TEST_SUITE_P(
    Expansions, FaultCountTest,
    ::testing::Values(FaultCase{"UnknownKey", "Hello %name%!", "", 1},
                      FaultCase{"EachReference", "%a% %a%\n%b%", "", 3},
                      FaultCase{"KnownFromTheKeys", "%a%", "a=1", 0},
                      FaultCase{"KnownFromTheMacro", "%%define a 1\n%a%", "", 0},
                      FaultCase{"KeyWithStars", "%a*b% %x***y%", "", 2},
                      FaultCase{"TheTextTypedIn", "***undefined-k***", "", 0},
                      FaultCase{"MarkerBesideUnknownKey", "%%definex\n%k%", "", 2},
                      // The condition's marker is the one fault: its key's text is never written.
                      FaultCase{"UnknownCondition", "%%ifdef k\nx\n%%endif", "", 1},
                      FaultCase{"SwitchedOff", "%%define k v\n%%ifndef k\n%u%\n%%endif", "", 0},
                      // Captured once, written twice.
                      FaultCase{"CapturedByLdef", "%%ldef v\n%u%\n%%endldef v\n%v% %v%", "", 2}),
    testing_support::CaseName());

TEST(FaultOrigin, LeadsFromAFaultsLineToTheMacroLineThatMadeIt) {
    TTestFileStore files;
    TEditDocument document(files);
    document.Expand("first\n%%ifdef k\n%%endif\nvalue %u%\nlast");
    ASSERT_EQ(document.Output(),
              "first\r\n<-UNKNOWN COND k->value ***undefined-u***\r\nlast\r\n\r\n");
    EXPECT_EQ(document.FaultOrigin(1), 2);
    for (const int line : {0, 2, 3, -1})
        EXPECT_EQ(document.FaultOrigin(line), std::nullopt) << line;

    document.Expand("%%define k\nfine\n%k%");
    EXPECT_EQ(document.FaultOrigin(1), std::nullopt);  // k is the macro's own now
}

class DocumentFilesTest : public ::testing::Test {
  protected:
    QString Write(const QString& name, std::string_view bytes) {
        const QString path = dir.filePath(name);
        files.WriteFile(path, bytes);
        return path;
    }
    QTemporaryDir dir;
    TTestFileStore files;
    TEditDocument document{files};
};

// The window loads the pane from what Read gives, which is itself a change of the pane.
TEST_F(DocumentFilesTest, AMacroLoadedChangedAndSavedKeepsItsBytesAndItsState) {
    const QString path = Write("demo.mac", "one\ntwo\n");
    EXPECT_TRUE(document.SetMacFileName(path));
    EXPECT_FALSE(document.SetMacFileName(path));
    EXPECT_EQ(document.MacroTitle(), "demo");
    const QString text = document.Read(TFilePane::Macro, path);
    ASSERT_EQ(text, "one\ntwo\n");
    document.MacroChanged();
    document.ClearMacModified();
    EXPECT_FALSE(document.State().MacModified);

    document.MacroChanged();
    EXPECT_TRUE(document.State().MacModified && document.State().OutputPending);
    document.Save(TFilePane::Macro, text + "three");
    EXPECT_FALSE(document.State().MacModified);
    EXPECT_EQ(files.ReadFile(path), "one\ntwo\nthree\n");  // the file's own line ends

    document.MacroChanged();
    document.Save(TFilePane::Macro, text);
    EXPECT_EQ(files.ReadFile(path), "one\ntwo\n");
}

TEST_F(DocumentFilesTest, ASaveThatFailsKeepsTheFileAndTheChangedState) {
    const QString macro = Write("demo.mac", "old\r\n");
    const QString keys = Write("k.key", "a=1\r\n");
    document.SetMacFileName(macro);
    document.SetKeysFileName(keys);
    document.KeysChanged(document.Read(TFilePane::Keys, keys));
    document.KeysLoaded();
    document.KeysChanged("a=1\nb=2");
    document.MacroChanged();

    files.failWrites = true;
    EXPECT_THROW(document.Save(TFilePane::Macro, "new"), classlib::EWriteError);
    EXPECT_THROW(document.Save(TFilePane::Keys, "a=1\nb=2"), classlib::EWriteError);
    EXPECT_TRUE(document.State().MacModified);
    EXPECT_EQ(document.State().KeysLineCount, 1);
    EXPECT_TRUE(document.KeysDiffer());
    EXPECT_EQ(files.ReadFile(macro), "old\r\n");
    EXPECT_EQ(files.ReadFile(keys), "a=1\r\n");

    files.failWrites = false;
    document.Save(TFilePane::Keys, "a=1\nb=2");
    EXPECT_EQ(document.State().KeysLineCount, 2);
    EXPECT_FALSE(document.KeysDiffer());
}

TEST_F(DocumentFilesTest, TheKeysPaneAsTypedAnswersTheLookup) {
    document.KeysChanged("a=1\na=2\nb = 3");
    bool found = false;
    std::string value;
    document.FindKey("a", found, value);
    EXPECT_TRUE(found);
    EXPECT_EQ(value, "1");
    document.KeysChanged("a=changed");
    document.FindKey("a", found, value);
    EXPECT_EQ(value, "changed");
    document.FindKey("b", found, value);
    EXPECT_FALSE(found);
}

}  // namespace
