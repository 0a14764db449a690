// The file commands, the questions that guard unsaved work, the close query, and the resource
// scripts a macro save marks as changed.
#include <fcntl.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTest>
#include <QTextCursor>
#include <ctime>

#include "colormemo/colormemo.h"
#include "support/case_name.h"
#include "tamblo_fixture.h"

namespace {

// Long ago, so that a file touched now is plainly newer.
constexpr std::time_t kLongAgo = 946684800;  // 2000-01-01

// The array order is fixed by utimensat: access time first, write time second. It must run after
// the file is written, since writing moves the times to now. A failed ASSERT_EQ leaves only this
// helper, and the calling test runs on.
void SetTimesLongAgo(const QString& path) {
    const timespec times[2] = {{kLongAgo, 0}, {kLongAgo, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// EXPECT_EQ, because ASSERT_EQ cannot return from a function that gives a value. info starts
// zeroed, so after a failed stat its times are 0, neither above nor equal to kLongAgo, and both
// Touched and Untouched answer false.
struct stat StatOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    return info;
}

// Both times must have moved. A program that merely reads the script can move the access time, so
// the write time is what proves a touch.
bool Touched(const QString& path) {
    const struct stat info = StatOf(path);
    return info.st_mtime > kLongAgo && info.st_atime > kLongAgo;
}

// This is not the opposite of Touched: a file whose write time alone moved is neither. Hence the
// tests ask for the one they mean instead of negating the other.
bool Untouched(const QString& path) {
    // Reading a script may move its access time on some mounts, so only the write time tells.
    return StatOf(path).st_mtime == kLongAgo;
}

// Gives a null string when fewer questions were asked, so that a comparison fails instead of
// reading past the end of the list.
QString Question(const TScriptedUi& ui, std::size_t i) {
    return i < ui.questions.size() ? ui.questions[i].text : QString();
}

class FilesTest : public TambloTest {
  protected:
    // Moves the caret to the end first, so the text follows what the pane already holds. After a
    // file that ends in a line break it lands on a new last line: "a=1\nb=2\n" and "c=3" give
    // three lines.
    void TypeInto(QPlainTextEdit& pane, const QString& text) {
        QTextCursor end(pane.document());
        end.movePosition(QTextCursor::End);
        pane.setTextCursor(end);
        // Key events that carry their text, so that any character can be typed.
        for (const QChar c : text) {
            // The key code says nothing here; the pane inserts the text the event carries. One
            // event goes out for each QChar, so a character outside the basic plane would arrive
            // as two halves.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&pane, &press);
        }
    }
};

// The scripted answers are used in the order of the questions, so the order checked below is macro
// first, keys second. Neither pane has a file, so the questions say "Document" and "Keys" in place
// of a file name.
TEST_F(FilesTest, CloseAsksAboutTheMacroThenTheKeys) {
    TWindowParts& f = Start();
    TypeInto(*f.MacMemo, "x");
    TypeInto(*f.KeysMemo, "k=v");
    ui.answers = {TAnswer::No, TAnswer::No};
    EXPECT_TRUE(Close());
    ASSERT_EQ(ui.questions.size(), 2u);
    EXPECT_EQ(ui.questions[0].text, "Document has changed: save changes?");
    EXPECT_EQ(ui.questions[0].caption, "Close");
    EXPECT_EQ(ui.questions[1].text, "Keys have changed: save changes?");
    EXPECT_EQ(ui.questions[1].caption, "Close");
}

// Both panes are changed, but only one answer is scripted: Cancel has to end the query before the
// keys are reached.
TEST_F(FilesTest, CancelAtTheMacroQuestionKeepsTheWindowAndAsksNoMore) {
    TWindowParts& f = Start(Write("demo.mac", "a"));
    TypeInto(*f.MacMemo, "x");
    TypeInto(*f.KeysMemo, "k=v");
    ui.answers = {TAnswer::Cancel};
    EXPECT_FALSE(Close());
    EXPECT_TRUE(f.window.isVisible());
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(Question(ui, 0), "demo.mac has changed: save changes?");
    EXPECT_EQ(Setting("left"), QVariant());  // the layout is written only when the window closes
}

TEST_F(FilesTest, AChangedKeyValueIsAskedAboutAndAnUndoneEditIsNot) {
    SetSetting("fnkeys", Write("k.key", "name=one\r\n"));
    TWindowParts& f = Start();
    QTextCursor value(f.KeysMemo->document());
    // In "name=one" the value starts at position 5, after the four letters and the equals sign,
    // and ends at 8. Typing over the selection changes the text but not the number of lines, so a
    // check by line count alone would miss the edit.
    value.setPosition(5);
    value.setPosition(8, QTextCursor::KeepAnchor);
    f.KeysMemo->setTextCursor(value);
    QTest::keyClicks(f.KeysMemo, "two");
    ASSERT_EQ(PaneText(*f.KeysMemo), "name=two\n");
    EXPECT_EQ(f.State().KeysLineCount, 1);  // the same number of lines as loaded

    ui.answers = {TAnswer::Cancel};
    EXPECT_FALSE(Close());
    EXPECT_EQ(Question(ui, 0), "k.key have changed: save changes?");

    while (f.KeysMemo->document()->isUndoAvailable()) f.KeysMemo->undo();
    // Typing may be kept as several undo steps, so the loop above takes back all there are. The
    // text is then as loaded, and the second close adds no question to the one already counted.
    ASSERT_EQ(PaneText(*f.KeysMemo), "name=one\n");
    EXPECT_TRUE(Close());
    EXPECT_EQ(ui.questions.size(), 1u);
}

struct KeysSaveCase {
    // save is a plain function pointer, so the lambdas given for it cannot capture; what they need
    // comes in through the parameters.
    const char* name;
    // Saves the changed keys pane, which has a file; other is a free path beside it.
    void (*save)(TWindowParts& f, TScriptedUi& ui, const QString& other);
};

class SavedKeysTest : public FilesTest, public testing::WithParamInterface<KeysSaveCase> {};

// However the keys were saved, they are what their file holds: closing asks nothing about them.
TEST_P(SavedKeysTest, CloseAsksNothingMoreAboutThem) {
    SetSetting("fnkeys", Write("k.key", "a=1\r\n"));
    TWindowParts& f = Start();
    f.KeysMemo->appendPlainText("b=2");
    GetParam().save(f, ui, Path("other.key"));
    // Counted after the save, since saving may itself ask: the YesBeforeOpeningKeys case has asked
    // one question by now, and only further ones would be the close query's.
    const std::size_t asked = ui.questions.size();
    EXPECT_TRUE(Close());
    EXPECT_EQ(ui.questions.size(), asked);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SavedKeysTest,
    testing::Values(
        KeysSaveCase{"SaveKeys",
                     [](TWindowParts& f, TScriptedUi&, const QString&) { f.Savekeys1->trigger(); }},
        KeysSaveCase{"SaveKeysAs",
                     [](TWindowParts& f, TScriptedUi& ui, const QString& other) {
                         ui.fileAnswers = {other};
                         f.Savekeysas1->trigger();
                     }},
        // Yes to the question before other keys are opened saves them; the user then cancels.
        KeysSaveCase{"YesBeforeOpeningKeys",
                     [](TWindowParts& f, TScriptedUi& ui, const QString&) {
                         ui.answers = {TAnswer::Yes};
                         // The keys already have a file, so Yes saves without a dialog, and this
                         // empty answer goes to the open dialog. Cancelling there leaves the saved
                         // keys in the pane.
                         ui.fileAnswers = {std::nullopt};
                         f.Openkeys1->trigger();
                         EXPECT_EQ(ui.questions.size(), 1u);
                     }}),
    testing_support::CaseName());

TEST_F(FilesTest, YesOnAnUntitledMacroSavesThroughTheDialogAndWritesNoSetting) {
    TWindowParts& f = Start();
    TypeInto(*f.MacMemo, "body");
    ui.answers = {TAnswer::Yes};
    ui.fileAnswers = {Path("chosen.mac")};
    // The script names the macro in capitals while the chosen file is in small letters, so the
    // match has to ignore letter case.
    Write("res.rc", "MACRO RCDATA \"CHOSEN.MAC\"");
    SetTimesLongAgo(Path("res.rc"));
    EXPECT_TRUE(Close());
    ASSERT_EQ(ui.fileRequests.size(), 1u);
    EXPECT_EQ(ui.fileRequests[0].dialog, &f.window.SaveMacDialog);
    EXPECT_EQ(ui.fileRequests[0].fileName, "");
    EXPECT_EQ(Read("chosen.mac"), "body\r\n");
    EXPECT_TRUE(Touched(Path("res.rc")));
    // An invalid QVariant means the setting was not stored at all. A stored empty name, as New
    // leaves it, compares as QVariant(QString()) instead.
    EXPECT_EQ(Setting("fnmac"), QVariant());
}

// The pane takes the new file name and line count even though the window is closing; only the
// setting is left alone. With no keys file yet, the dialog gets neither a name nor a folder to
// start from.
TEST_F(FilesTest, YesOnKeysWithoutAFileSavesThroughTheDialogAndWritesNoSetting) {
    TWindowParts& f = Start();
    TypeInto(*f.KeysMemo, "k=v");
    ui.answers = {TAnswer::Yes};
    ui.fileAnswers = {Path("new.key")};
    EXPECT_TRUE(Close());
    ASSERT_EQ(ui.fileRequests.size(), 1u);
    EXPECT_EQ(ui.fileRequests[0].dialog, &f.window.SaveKeysDialog);
    EXPECT_EQ(ui.fileRequests[0].fileName, "");
    EXPECT_EQ(ui.fileRequests[0].initialDir, "");
    EXPECT_EQ(Read("new.key"), "k=v\r\n");
    EXPECT_EQ(f.State().KeysFileName, Path("new.key"));
    EXPECT_EQ(f.State().KeysLineCount, 1);
    EXPECT_EQ(Setting("fnkeys"), QVariant());
}

// An empty file answer stands for a cancelled dialog. The user said Yes to saving and nothing was
// saved, so closing now would lose the text.
TEST_F(FilesTest, CancellingTheSaveDialogOfTheCloseQueryKeepsTheWindow) {
    TWindowParts& f = Start();
    TypeInto(*f.MacMemo, "body");
    ui.answers = {TAnswer::Yes};
    ui.fileAnswers = {std::nullopt};
    EXPECT_FALSE(Close());
    EXPECT_TRUE(f.State().MacModified);
}

// Each file tests one condition: res.rc names the macro, in capitals; other.rc is a script that
// names another macro; demo.txt holds the name but is no script; sub/res.rc is a script that names
// it but lies one folder down.
TEST_F(FilesTest, SaveTouchesOnlyTheScriptsOfItsFolderThatNameIt) {
    const QString macro = Write("demo.mac", "old");
    Write("res.rc", "1 RCDATA \"DEMO.MAC\"\r\n");
    Write("other.rc", "1 RCDATA \"another.mac\"\r\n");
    Write("demo.txt", "demo.mac");
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    Write("sub/res.rc", "demo.mac");
    for (const char* name : {"res.rc", "other.rc", "demo.txt", "sub/res.rc"})
        SetTimesLongAgo(Path(name));

    TWindowParts& f = Start(macro);
    TypeInto(*f.MacMemo, "!");
    f.Save1->trigger();
    // The old file had no line break at its end, and the save adds one: "old" with "!" typed after
    // it becomes "old!\r\n".
    EXPECT_EQ(Read("demo.mac"), "old!\r\n");
    EXPECT_FALSE(f.State().MacModified);
    EXPECT_EQ(Setting("fnmac").toString(), macro);
    EXPECT_TRUE(Touched(Path("res.rc")));
    EXPECT_TRUE(Untouched(Path("other.rc")));
    EXPECT_TRUE(Untouched(Path("demo.txt")));
    EXPECT_TRUE(Untouched(Path("sub/res.rc")));
    EXPECT_TRUE(ui.errors.empty());
}

// The macro has no name or folder until the dialog answers, so the search for scripts must come
// after that and use the chosen path: new.mac in folder p.
TEST_F(FilesTest, SaveAsOfAnUntitledMacroTouchesScriptsInTheChosenFolder) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("p"));
    Write("p/res.rc", "new.mac");
    SetTimesLongAgo(Path("p/res.rc"));
    TWindowParts& f = Start();
    TypeInto(*f.MacMemo, "text");
    ui.fileAnswers = {Path("p/new.mac")};
    f.Save1->trigger();  // untitled: Save is Save As
    ASSERT_EQ(ui.fileRequests.size(), 1u);
    EXPECT_EQ(ui.fileRequests[0].dialog, &f.window.SaveMacDialog);
    EXPECT_EQ(f.State().MacFileName, Path("p/new.mac"));
    EXPECT_EQ(f.window.windowTitle(), "new - " + ProgramName());
    EXPECT_EQ(Read("p/new.mac"), "text\r\n");
    EXPECT_TRUE(Touched(Path("p/res.rc")));
    EXPECT_EQ(Setting("fnmac").toString(), Path("p/new.mac"));
}

TEST_F(FilesTest, AFailedSaveLeavesTheOldFileWholeAndTheMacroModified) {
    const QString macro = Write("demo.mac", "the old text\r\n");
    TWindowParts& f = Start(macro);
    TypeInto(*f.MacMemo, "new");
    // Set after Start, once the macro is loaded, so that the save is what fails.
    files.failWrites = true;
    f.Save1->trigger();
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_TRUE(ui.errors[0].contains(macro));
    EXPECT_EQ(Read("demo.mac"), "the old text\r\n");
    // The folder holds the macro and nothing else, so a failed save may leave no partial or
    // temporary file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"demo.mac"});
    EXPECT_TRUE(f.State().MacModified);
    EXPECT_EQ(Setting("fnmac"), QVariant());
}

// The name and title change before the write is tried, so a failure leaves the pane modified under
// the new name. The setting waits for a successful write. The failure here comes from the file
// system itself: blocker is a plain file, so no path below it can be created.
TEST_F(FilesTest, AFailedSaveAsHasAlreadyRenamedTheMacro) {
    TWindowParts& f = Start(Write("demo.mac", "a"));
    TypeInto(*f.MacMemo, "b");
    Write("blocker", "a plain file where a folder should be");
    ui.fileAnswers = {Path("blocker/new.mac")};
    f.SaveAs1->trigger();
    EXPECT_EQ(ui.errors.size(), 1u);
    EXPECT_EQ(f.State().MacFileName, Path("blocker/new.mac"));
    EXPECT_EQ(f.window.windowTitle(), "new - " + ProgramName());
    EXPECT_TRUE(f.State().MacModified);
    EXPECT_EQ(Setting("fnmac"), QVariant());
}

// A Yes whose save fails has to count like Cancel, or the window would close over text that is in
// no file.
TEST_F(FilesTest, AFailedSaveInTheCloseQueryKeepsTheWindowOpen) {
    TWindowParts& f = Start(Write("demo.mac", "a"));
    TypeInto(*f.MacMemo, "b");
    files.failWrites = true;
    ui.answers = {TAnswer::Yes};
    EXPECT_FALSE(Close());
    EXPECT_EQ(ui.errors.size(), 1u);
    EXPECT_TRUE(f.window.isVisible());
}

// The scripts are looked at after the macro has been written and marked unmodified, so an error
// there is shown but does not undo the save.
TEST_F(FilesTest, AnUnreadableScriptEndsTheTouchWithAnErrorAfterTheMacroIsSaved) {
    const QString macro = Write("demo.mac", "a");
    Write("res.rc", "demo.mac");
    files.failReadOf = Path("res.rc");
    TWindowParts& f = Start(macro);
    TypeInto(*f.MacMemo, "b");
    f.Save1->trigger();
    EXPECT_EQ(ui.errors.size(), 1u);
    EXPECT_EQ(Read("demo.mac"), "ab\r\n");
    EXPECT_FALSE(f.State().MacModified);
}

TEST_F(FilesTest, AFileThatIsNotUtf8IsShownAsLatin1AndSavedBackUnchanged) {
    // The bytes E9 and EF are followed by plain characters, which makes neither a valid UTF-8
    // sequence. The file also ends its lines with a bare line feed, and the saves below keep that:
    // the typed FC is written as one byte, followed by a line feed without a carriage return.
    const std::string latin1 = "caf\xE9\nna\xEFve\n";
    TWindowParts& f = Start(Write("latin.mac", latin1));
    EXPECT_EQ(PaneText(*f.MacMemo), QString::fromLatin1(latin1.data()));
    f.Save1->trigger();
    EXPECT_EQ(Read("latin.mac"), latin1);
    TypeInto(*f.MacMemo, QString::fromLatin1("\xFC"));
    f.Save1->trigger();
    EXPECT_EQ(Read("latin.mac"), latin1 + "\xFC\n");
}

// A pane holds a paragraph separator as a line break, so the file's text is read that way too.
TEST_F(FilesTest, AParagraphSeparatorInAFileIsALineBreakThatSavesBackUnchanged) {
    // E2 80 A9 is the paragraph separator U+2029 in UTF-8. The pane shows it and the CRLF alike as
    // line breaks, yet the save has to write each back in its own form.
    const std::string bytes = "k=a\xE2\x80\xA9j=b\r\n";
    SetSetting("fnkeys", Write("k.key", bytes));
    TWindowParts& f = Start();
    EXPECT_EQ(PaneText(*f.KeysMemo), "k=a\nj=b\n");
    EXPECT_TRUE(Close());  // unchanged: nothing to ask
    // Close has hidden the window but not destroyed it, so its actions can still be triggered.
    f.Savekeys1->trigger();
    EXPECT_EQ(Read("k.key"), bytes);
}

// One byte that is not UTF-8 leaves the rest of the file UTF-8: its letters show as they are,
// the byte is kept, and what the user types is saved as UTF-8 beside it.
TEST_F(FilesTest, AUtf8FileWithAByteThatIsNotShowsItsTextAndKeepsTheByte) {
    // C3 A9 is a valid é, while EF before "v" is not UTF-8. Read as Latin-1, the é would show as
    // two characters; the prefix check below rules that out and stops just before the odd byte.
    const std::string bytes = "caf\xC3\xA9 na\xEFve\r\n";
    TWindowParts& f = Start(Write("mixed.mac", bytes));
    EXPECT_TRUE(PaneText(*f.MacMemo).startsWith(QString::fromUtf8("caf\xC3\xA9 na")));
    f.Save1->trigger();
    EXPECT_EQ(Read("mixed.mac"), bytes);
    TypeInto(*f.MacMemo, QString::fromUtf8("\xC3\xBC"));
    f.Save1->trigger();
    // The typed ü is saved as C3 BC. As Latin-1 it would have been the single byte FC.
    EXPECT_EQ(Read("mixed.mac"), bytes + "\xC3\xBC\r\n");
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_TRUE(ui.errors.empty());
}

// What the user typed is never refused: a file whose encoding cannot hold it is saved as UTF-8
// when the user agrees, and is left as it was, the work kept unsaved, when not.
struct Utf8QuestionCase {
    const char* name;
    TAnswer answer;
    std::string saved;  // what latin.mac holds afterwards
    bool modified;
};

class SaveAsUtf8Question : public FilesTest,
                           public ::testing::WithParamInterface<Utf8QuestionCase> {};

// The euro sign U+20AC has no place in Latin-1, so the save must ask. On Yes the whole text
// changes encoding: E9 becomes C3 A9, the euro becomes E2 82 AC, and a line end is added. On No
// the file keeps its four bytes and the pane stays modified.
TEST_P(SaveAsUtf8Question, AskedWhenTheFilesEncodingCannotHoldTheText) {
    const Utf8QuestionCase& c = GetParam();
    TWindowParts& f = Start(Write("latin.mac", "caf\xE9"));
    TypeInto(*f.MacMemo, QString(QChar(0x20AC)));
    ui.answers = {c.answer};
    f.Save1->trigger();
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0].text,
              "latin.mac is Latin-1 text, which cannot hold every character it now has. Save it "
              "as UTF-8?");
    EXPECT_EQ(ui.questions[0].caption, "Save");
    EXPECT_EQ(Read("latin.mac"), c.saved);
    EXPECT_EQ(f.State().MacModified, c.modified);
    EXPECT_TRUE(ui.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, SaveAsUtf8Question,
                         ::testing::Values(Utf8QuestionCase{"Yes", TAnswer::Yes,
                                                            "caf\xC3\xA9\xE2\x82\xAC\r\n", false},
                                           Utf8QuestionCase{"No", TAnswer::No, "caf\xE9", true}),
                         testing_support::CaseName());

TEST_F(FilesTest, OnceSavedAsUtf8TheFileIsUtf8AndSaveAsAsksToo) {
    TWindowParts& f = Start(Write("latin.mac", "caf\xE9\r\n"));
    TypeInto(*f.MacMemo, QString(QChar(0x20AC)));
    ui.fileAnswers = {Path("new.mac")};
    ui.answers = {TAnswer::Yes};
    f.SaveAs1->trigger();
    EXPECT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(Read("new.mac"), "caf\xC3\xA9\r\n\xE2\x82\xAC\r\n");
    TypeInto(*f.MacMemo, QString::fromLatin1("\xFC"));
    f.Save1->trigger();
    // The euro sign is still in the text, so if the file were still taken for Latin-1 this save
    // would ask again.
    EXPECT_EQ(ui.questions.size(), 1u);  // UTF-8 now: nothing to ask
    EXPECT_EQ(Read("new.mac"), "caf\xC3\xA9\r\n\xE2\x82\xAC\xC3\xBC\r\n");
}

// No to UTF-8 makes the save fail, and a failed save stops the close. The keys file is unchanged
// at that point, so the two questions are both about the macro.
TEST_F(FilesTest, NoToUtf8InTheCloseQueryKeepsTheWindowAndTheWork) {
    SetSetting("fnkeys", Write("k.key", "k=caf\xE9\r\n"));
    TWindowParts& f = Start(Write("latin.mac", "caf\xE9"));
    TypeInto(*f.MacMemo, QString(QChar(0x20AC)));
    ui.answers = {TAnswer::Yes, TAnswer::No};  // save the changes, but not as UTF-8
    EXPECT_FALSE(Close());
    EXPECT_EQ(ui.questions.size(), 2u);
    EXPECT_EQ(Read("latin.mac"), "caf\xE9");
    EXPECT_TRUE(f.State().MacModified);

    // The keys have an encoding of their own, and saving them asks the same question under their
    // file's name.
    TypeInto(*f.KeysMemo, QString(QChar(0x20AC)));
    ui.answers = {TAnswer::No};
    f.Savekeys1->trigger();
    EXPECT_TRUE(ui.questions.back().text.startsWith("k.key is Latin-1 text"));
    EXPECT_EQ(Read("k.key"), "k=caf\xE9\r\n");
}

TEST_F(FilesTest, NewClearsTheMacroAfterAskingAndStoresAnEmptyName) {
    TWindowParts& f = Start(Write("demo.mac", "a"));
    TypeInto(*f.MacMemo, "b");
    ui.answers = {TAnswer::No};
    f.New1->trigger();
    EXPECT_EQ(PaneText(*f.MacMemo), "");
    EXPECT_EQ(f.State().MacFileName, "");
    EXPECT_FALSE(f.State().MacModified);
    // The setting is stored as an empty string, not removed.
    EXPECT_EQ(Setting("fnmac"), QVariant(QString()));
    EXPECT_EQ(f.window.windowTitle(), "Untitled - " + ProgramName());
}

// The macro is unchanged, so no answer is scripted and the dialog comes at once. It starts in the
// folder of the open macro but suggests no file name.
TEST_F(FilesTest, OpenAsksForAFileInTheMacrosFolderAndStoresIt) {
    TWindowParts& f = Start(Write("demo.mac", "a"));
    const QString other = Write("other.mac", "other text");
    ui.fileAnswers = {other};
    f.Open1->trigger();
    ASSERT_EQ(ui.fileRequests.size(), 1u);
    EXPECT_EQ(ui.fileRequests[0].dialog, &f.window.OpenMacDialog);
    EXPECT_EQ(ui.fileRequests[0].fileName, "");
    EXPECT_EQ(ui.fileRequests[0].initialDir, dir.path());
    EXPECT_EQ(PaneText(*f.MacMemo), "other text");
    EXPECT_FALSE(f.State().MacModified);
    EXPECT_EQ(Setting("fnmac").toString(), other);
}

// The file must be read before the pane, the name or the setting is changed; otherwise a failed
// read would leave them half replaced.
TEST_F(FilesTest, OpeningAFileThatCannotBeReadChangesNothing) {
    TWindowParts& f = Start(Write("demo.mac", "a"));
    ui.fileAnswers = {Path("missing.mac")};
    f.Open1->trigger();
    EXPECT_EQ(ui.errors.size(), 1u);
    EXPECT_EQ(PaneText(*f.MacMemo), "a");
    EXPECT_EQ(f.State().MacFileName, Path("demo.mac"));
    EXPECT_EQ(Setting("fnmac"), QVariant());
}

TEST_F(FilesTest, KeysFilesOpenAndSaveWithTheirDialogs) {
    TWindowParts& f = Start();
    const QString keys = Write("k.key", "a=1\r\nb=2\r\n");
    ui.fileAnswers = {keys};
    f.Openkeys1->trigger();
    EXPECT_EQ(ui.fileRequests.back().dialog, &f.window.OpenKeysDialog);
    EXPECT_EQ(f.State().KeysFileName, keys);
    // The empty line after the last line break is not counted: "a=1\nb=2\n" is two lines.
    EXPECT_EQ(f.State().KeysLineCount, 2);
    EXPECT_EQ(Setting("fnkeys").toString(), keys);

    TypeInto(*f.KeysMemo, "c=3");
    f.Savekeys1->trigger();
    EXPECT_EQ(Read("k.key"), "a=1\r\nb=2\r\nc=3\r\n");
    EXPECT_EQ(f.State().KeysLineCount, 3);

    ui.fileAnswers = {Path("copy.key")};
    f.Savekeysas1->trigger();
    EXPECT_EQ(ui.fileRequests.back().dialog, &f.window.SaveKeysDialog);
    // Unlike the open dialogs, Save As suggests the current file, along with its folder.
    EXPECT_EQ(ui.fileRequests.back().fileName, keys);
    EXPECT_EQ(ui.fileRequests.back().initialDir, dir.path());
    EXPECT_EQ(Read("copy.key"), "a=1\r\nb=2\r\nc=3\r\n");
    EXPECT_EQ(Setting("fnkeys").toString(), Path("copy.key"));
}

}  // namespace
