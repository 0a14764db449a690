// The output pane: refreshed on every change of either pane while shown, pending while hidden,
// and keeping its scroll position and selection across a refresh.
#include <QAction>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include "colormemo/colormemo.h"
#include "tamblo_fixture.h"

namespace {

TEST_F(TambloTest, TypingInEitherPaneRefreshesTheOutput) {
    TWindowParts& f = Start();
    QTest::keyClicks(f.MacMemo, "Hello %name%!");
    EXPECT_TRUE(f.State().MacModified);
    // A key that is not defined yet stays visible in the output as a marked text with its name.
    EXPECT_EQ(PaneText(*f.OutputMemo), "Hello ***undefined-name***!\n\n");
    QTest::keyClicks(f.KeysMemo, "name=World");
    // The macro has not changed since the last check; typing in the keys pane alone must expand it
    // again.
    EXPECT_EQ(PaneText(*f.OutputMemo), "Hello World!\n\n");
    EXPECT_FALSE(f.State().OutputPending);
}

// Each refresh starts from the output the step before left, so the order matters. The steps remove
// a line, insert a doubled one, shrink the text and empty it. From "abab" to "ab" the same two
// letters match at both the start and the end, which would trip a refresh that replaced only the
// differing middle and counted them twice.
TEST_F(TambloTest, EveryEditLeavesTheOutputAsAFreshExpansionWouldShowIt) {
    TWindowParts& f = Start();
    struct Step {
        QString macro;
        QString output;
    };
    for (const Step& step :
         {Step{"a\nb\nc", "a\nb\nc\n\n"}, Step{"a\nc", "a\nc\n\n"},
          Step{"a\nb\nb\nc", "a\nb\nb\nc\n\n"}, Step{"abab", "abab\n\n"}, Step{"ab", "ab\n\n"},
          Step{"", "\n"}, Step{"x%y", "x<-UNFINISHED LINE->\n\n"}}) {
        // The output is read right after the edit, so the refresh must be done before setPlainText
        // returns.
        f.MacMemo->setPlainText(step.macro);
        EXPECT_EQ(PaneText(*f.OutputMemo), step.output) << step.macro.toStdString();
    }
}

TEST_F(TambloTest, KeysOverrideTheMacrosOwnDefinitions) {
    TWindowParts& f = Start();
    f.KeysMemo->setPlainText("k=pane");
    // k is defined in both panes and the keys pane wins, while j exists only in the macro and
    // keeps its value. The %%define lines themselves leave no line in the output.
    f.MacMemo->setPlainText("%%define k macro\n%k%\n%%define j own\n%j%");
    EXPECT_EQ(PaneText(*f.OutputMemo), "pane\nown\n\n");
}

TEST_F(TambloTest, ThePreviewShowsEveryCharacterWhateverTheEncodingOfEachPanesFile) {
    TWindowParts& f = Start(Write("latin.mac", "caf\xE9 %k%\r\n"));  // not UTF-8: a Latin-1 file
    f.KeysMemo->setPlainText(QString::fromUtf8("k=\xC3\xBC\xE2\x82\xAC"));
    EXPECT_EQ(PaneText(*f.OutputMemo), QString::fromUtf8("caf\xC3\xA9 \xC3\xBC\xE2\x82\xAC\n\n"));
    // The euro sign has no place in Latin-1, the encoding of the opened file, but the preview must
    // show it. A new cursor stands at the start of the document, so the sign comes first.
    QTextCursor(f.MacMemo->document()).insertText(QString::fromUtf8("\xE2\x82\xAC"));
    EXPECT_TRUE(PaneText(*f.OutputMemo).startsWith(QString::fromUtf8("\xE2\x82\xAC")));
}

TEST_F(TambloTest, FindKeyReadsTheKeysPane) {
    TWindowParts& f = Start();
    // Of two lines with the same key the first counts. Spaces around the equals sign belong to the
    // key and the value, so "b" is not found but "b " is, with " 3". An empty value still counts
    // as found.
    f.KeysMemo->setPlainText("a=1\na=2\nb = 3\nx=");
    struct Case {
        std::string key;
        bool found;
        std::string value;
    };
    for (const Case& c : {Case{"a", true, "1"}, Case{"b", false, ""}, Case{"b ", true, " 3"},
                          Case{"x", true, ""}}) {
        // Both results start out wrong on purpose: FindKey has to set the flag and also clear the
        // value when the key is missing.
        bool found = !c.found;
        std::string value = "stale";
        f.window.Document().FindKey(c.key, found, value);
        EXPECT_EQ(found, c.found) << c.key;
        EXPECT_EQ(value, c.value) << c.key;
    }
}

TEST_F(TambloTest, AHiddenOutputPaneIsRefreshedOnceWhenShownAgain) {
    TWindowParts& f = Start();
    int expansions = 0;
    f.window.OnPreviewUpdated = [&expansions] { ++expansions; };
    QTest::keyClick(&f.window, Qt::Key_F9);
    EXPECT_FALSE(f.OutputMemo->isVisible());
    QTest::keyClicks(f.MacMemo, "abc");
    // Three key presses with the pane hidden only mark the output as pending; the single expansion
    // comes when the pane is shown.
    EXPECT_TRUE(f.State().OutputPending);
    EXPECT_EQ(expansions, 0);
    QTest::keyClick(&f.window, Qt::Key_F9);
    EXPECT_TRUE(f.OutputMemo->isVisible());
    EXPECT_FALSE(f.State().OutputPending);
    EXPECT_EQ(PaneText(*f.OutputMemo), "abc\n\n");
    EXPECT_EQ(expansions, 1);
    // Unlike the keys pane, the output pane does not take the focus when it is shown.
    EXPECT_EQ(QApplication::focusWidget(), f.MacMemo);

    QTest::keyClick(&f.window, Qt::Key_F9);
    QTest::keyClick(&f.window, Qt::Key_F9);
    EXPECT_EQ(expansions, 1);  // nothing changed in between
}

TEST_F(TambloTest, ARefreshKeepsTheOutputsFirstLineAndSelection) {
    TWindowParts& f = Start();
    QString macro;
    for (int i = 0; i < 200; ++i) macro += QStringLiteral("line %1\n").arg(i);
    f.MacMemo->setPlainText(macro);
    QScrollBar& scroll = *f.OutputMemo->verticalScrollBar();
    QTextCursor selection(f.OutputMemo->document());
    // A selection above the view, so that putting it back must not scroll to it.
    selection.setPosition(f.OutputMemo->document()->findBlockByNumber(5).position() + 2);
    selection.setPosition(selection.position() + 5, QTextCursor::KeepAnchor);
    f.OutputMemo->setTextCursor(selection);
    const int selStart = selection.selectionStart();
    const int selEnd = selection.selectionEnd();
    // Scrolled only after the selection is set, because setTextCursor brings the caret into view
    // and would move the scroll bar.
    scroll.setValue(40);
    ASSERT_EQ(scroll.value(), 40);

    QTextCursor end(f.MacMemo->document());
    end.movePosition(QTextCursor::End);
    // Typing goes to the pane's own caret. At the end of the macro the change lies below both the
    // view and the selection, so their positions must stay exactly the same.
    f.MacMemo->setTextCursor(end);
    QTest::keyClicks(f.MacMemo, "more");
    // Makes sure a refresh took place; without one the checks below would pass for nothing.
    ASSERT_TRUE(PaneText(*f.OutputMemo).contains("more"));

    EXPECT_EQ(scroll.value(), 40);
    EXPECT_EQ(f.OutputMemo->textCursor().selectionStart(), selStart);
    EXPECT_EQ(f.OutputMemo->textCursor().selectionEnd(), selEnd);
}

TEST_F(TambloTest, ASelectionBeyondTheNewOutputIsCutToItsEnd) {
    TWindowParts& f = Start();
    f.MacMemo->setPlainText("a long first line\nsecond");
    QTextCursor all(f.OutputMemo->document());
    all.setPosition(10);
    // The old output is 26 characters long and the selection runs from 10 to 26. Both ends lie
    // beyond the new text, so they meet at its end and nothing stays selected.
    all.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    f.OutputMemo->setTextCursor(all);
    f.MacMemo->setPlainText("ab");
    EXPECT_EQ(f.OutputMemo->textCursor().selectionStart(), 4);  // "ab\n\n" is 4 long
    EXPECT_FALSE(f.OutputMemo->textCursor().hasSelection());
}

}  // namespace
