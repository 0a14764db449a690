// Find, Find next, Replace and Go to line: they act on the pane focused last, on the platform's
// keys, and tell in the status bar what they could not do.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <set>
#include <tuple>

#include "colormemo/colormemo.h"
#include "tamblo/Tamblo_findbar.h"
#include "tamblo_fixture.h"

namespace {

// Look types into the find bar, the tests then press its keys or buttons or trigger the actions,
// and Selected and Message read back the two visible results: the selection of the pane and the
// status bar text.
class SearchTest : public TambloTest {
  protected:
    // Opens the find bar by its key from the active pane and looks for text.
    void Look(const QString& text, bool replacing = false) {
        // The parts exist only after Start, so every test calls Start before Look.
        TWindowParts& f = *form;
        // The key goes to the active pane, so a test that searches another pane calls FocusPane
        // first.
        QTest::keySequence(f.window.ActiveMemo(), (replacing ? f.mReplace : f.mFind)->shortcut());
        ASSERT_TRUE(f.FindBar->isVisible());
        // Focus can arrive through the event loop, so the test waits for it before it types or
        // presses keys in the bar.
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.FindBar->FindEdit->hasFocus(); }));
        f.FindBar->FindEdit->setText(text);
    }
    // The selection of pane as (line, column, length).
    static std::tuple<int, int, int> Selected(const QPlainTextEdit& pane) {
        // A cursor counts from the start of the document, so the start of the block is taken off
        // to get a column. In "one two One\nthree one" the last match starts at 18 and its block
        // at 12, which gives (1, 6, 3).
        const QTextCursor c = pane.textCursor();
        const QTextBlock block = pane.document()->findBlock(c.selectionStart());
        return {block.blockNumber(), c.selectionStart() - block.position(),
                c.selectionEnd() - c.selectionStart()};
    }
    std::string Message() const { return form->StatusBar1->currentMessage().toStdString(); }
};

TEST_F(SearchTest, FindSelectsEachMatchInTurnAndGoesOnFromTheTop) {
    TWindowParts& f = Start();
    f.MacMemo->setPlainText("one two One\nthree one");
    f.MacMemo->moveCursor(QTextCursor::Start);
    EXPECT_FALSE(f.FindBar->isVisible());
    Look("one");
    // The caret is at 0 and nothing is selected, so the match that begins right at the caret
    // counts as the first one.
    QTest::keyClick(f.FindBar->FindEdit, Qt::Key_Return);
    EXPECT_EQ(Selected(*f.MacMemo), std::make_tuple(0, 0, 3));
    // Without match case "One" at column 8 is found too. After the match on the second line the
    // search wraps to the first match again.
    for (const auto& next :
         {std::make_tuple(0, 8, 3), std::make_tuple(1, 6, 3), std::make_tuple(0, 0, 3)}) {
        QTest::keySequence(f.FindBar->FindEdit, f.mFindNext->shortcut());
        EXPECT_EQ(Selected(*f.MacMemo), next);
    }

    // The selection is still the lower-case "one" at column 0, which no longer matches, so the
    // search must pass over it to column 8.
    f.FindBar->cbMatchCase->setChecked(true);
    f.FindBar->FindEdit->setText("One");
    f.mFindNext->trigger();
    EXPECT_EQ(Selected(*f.MacMemo), std::make_tuple(0, 8, 3));
    // With a single match the search wraps round the whole text and selects the same place again.
    // That counts as found, so no message appears.
    f.mFindNext->trigger();
    EXPECT_EQ(Selected(*f.MacMemo), std::make_tuple(0, 8, 3));  // the only one
    EXPECT_EQ(Message(), "");

    f.FindBar->FindEdit->setText("four");
    f.mFindNext->trigger();
    EXPECT_EQ(Message(), "Cannot find \"four\"");
    EXPECT_EQ(Selected(*f.MacMemo), std::make_tuple(0, 8, 3));  // where it was

    QTest::keyClick(f.FindBar->FindEdit, Qt::Key_Escape);
    EXPECT_FALSE(f.FindBar->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.MacMemo->hasFocus(); }));
}

TEST_F(SearchTest, FindStartsWithTheSelectionAndFindNextWithNothingToFindOpensTheBar) {
    TWindowParts& f = Start();
    f.KeysMemo->setPlainText("key=value\nkey=other");
    FocusPane(f.KeysMemo);
    // The bar has no search text yet, so the command opens it instead of searching.
    f.mFindNext->trigger();
    EXPECT_TRUE(f.FindBar->isVisible());
    QTest::keyClick(f.FindBar->FindEdit, Qt::Key_Escape);

    QTextCursor word(f.KeysMemo->document());
    // Positions 4 to 9 cover "value": "key=" takes 0 to 3, and the end position is the one after
    // the last character selected.
    word.setPosition(4);
    word.setPosition(9, QTextCursor::KeepAnchor);
    f.KeysMemo->setTextCursor(word);
    f.mFind->trigger();
    EXPECT_EQ(f.FindBar->FindEdit->text(), "value");
    EXPECT_EQ(f.FindBar->FindEdit->selectedText(), "value");  // typing replaces it
}

TEST_F(SearchTest, ReplaceFindsFirstThenReplacesWhatItSelected) {
    TWindowParts& f = Start();
    f.MacMemo->setPlainText("a x a X");
    f.MacMemo->moveCursor(QTextCursor::Start);
    Look("x", true);
    f.FindBar->ReplaceEdit->setText("yy");
    // Nothing is selected yet, so the first click only moves to the match at column 2.
    f.FindBar->btnReplace->click();
    EXPECT_EQ(PaneText(*f.MacMemo), "a x a X");  // found, not yet replaced
    EXPECT_EQ(Selected(*f.MacMemo), std::make_tuple(0, 2, 1));
    // Return in the replace field does the same as the button. The selected x becomes yy, one
    // character longer, so the following match moves from column 6 to 7 and is selected, the
    // capital X included.
    QTest::keyClick(f.FindBar->ReplaceEdit, Qt::Key_Return);
    EXPECT_EQ(PaneText(*f.MacMemo), "a yy a X");
    EXPECT_EQ(Selected(*f.MacMemo), std::make_tuple(0, 7, 1));
    // The output already holds the new text, so a replacement is expanded and marks the macro as
    // modified just as typing does.
    EXPECT_EQ(PaneText(*f.OutputMemo), "a yy a X\n\n");
    EXPECT_TRUE(f.State().MacModified);
}

TEST_F(SearchTest, ReplaceAllIsOneEditThatOneUndoTakesBack) {
    TWindowParts& f = Start();
    f.MacMemo->setPlainText("x%k%x\nxx");
    int expansions = 0;
    // Set after the pane has its text, so the expansion for setPlainText is not counted. Four
    // replacements made as separate edits would count more than one.
    f.window.OnPreviewUpdated = [&expansions] { ++expansions; };
    Look("x", true);
    f.FindBar->ReplaceEdit->setText("xy");  // what is put in is not searched again
    f.FindBar->btnReplaceAll->click();
    // Each of the four x gives one xy. Searching the inserted text again would find its x and
    // never come to an end.
    EXPECT_EQ(PaneText(*f.MacMemo), "xy%k%xy\nxyxy");
    EXPECT_EQ(Message(), "Replaced 4");
    EXPECT_EQ(expansions, 1);
    f.MacMemo->undo();
    EXPECT_EQ(PaneText(*f.MacMemo), "x%k%x\nxx");

    f.FindBar->FindEdit->setText("z");
    f.FindBar->btnReplaceAll->click();
    EXPECT_EQ(Message(), "Cannot find \"z\"");
}

TEST_F(SearchTest, TheReadOnlyOutputIsSearchedButNeverReplaced) {
    TWindowParts& f = Start();
    f.MacMemo->setPlainText("abc abc");
    // The replace command follows the active pane, so focusing the output is enough to disable it.
    FocusPane(f.OutputMemo);
    EXPECT_FALSE(f.mReplace->isEnabled());
    Look("abc");
    f.mFindNext->trigger();
    EXPECT_EQ(Selected(*f.OutputMemo), std::make_tuple(0, 0, 3));
    // False is expected of the "or", so both buttons must be disabled.
    EXPECT_FALSE(f.FindBar->btnReplace->isEnabled() || f.FindBar->btnReplaceAll->isEnabled());
    FocusPane(f.MacMemo);
    EXPECT_TRUE(f.mReplace->isEnabled() && f.FindBar->btnReplaceAll->isEnabled());
}

TEST_F(SearchTest, GoToLinePutsTheCaretAtTheStartOfTheLineAsked) {
    TWindowParts& f = Start();
    f.MacMemo->setPlainText("1\n2\n3\n4\n5");
    f.MacMemo->moveCursor(QTextCursor::End);
    ui.lineAnswers = {3, std::nullopt, 99};
    QTest::keySequence(f.MacMemo, f.mGoToLine->shortcut());
    ASSERT_EQ(ui.lineRequests.size(), 1u);
    EXPECT_EQ(ui.lineRequests[0].current, 5);
    EXPECT_EQ(ui.lineRequests[0].lineCount, 5);
    EXPECT_EQ(Selected(*f.MacMemo), std::make_tuple(2, 0, 0));
    f.mGoToLine->trigger();  // cancelled
    EXPECT_EQ(Selected(*f.MacMemo), std::make_tuple(2, 0, 0));
    f.mGoToLine->trigger();
    EXPECT_EQ(Selected(*f.MacMemo), std::make_tuple(4, 0, 0));
    EXPECT_EQ(f.CaretLabel->text(), "Line 5, Col 1");
}

TEST_F(SearchTest, TheCommandsHaveThePlatformsKeysAndNoKeyServesTwoCommands) {
    TWindowParts& f = Start();
    for (const auto& [action, key] :
         {std::pair{f.mFind, QKeySequence::Find}, std::pair{f.mFindNext, QKeySequence::FindNext},
          std::pair{f.mReplace, QKeySequence::Replace}}) {
        // A platform may have no keys for a command. The list is then empty and nothing is
        // compared here; the last loop still demands some key.
        const QList<QKeySequence> platform = QKeySequence::keyBindings(key);
        if (!platform.isEmpty()) {
            EXPECT_EQ(action->shortcuts(), platform) << action->text().toStdString();
        }
    }
    // Inserting a key that is already in the set gives false, so the second action with the same
    // key fails and the message names that key.
    std::set<QString> keys;
    for (const QAction* action : f.window.findChildren<QAction*>()) {
        for (const QKeySequence& key : action->shortcuts())
            EXPECT_TRUE(keys.insert(key.toString()).second) << key.toString().toStdString();
    }
    for (const QAction* action : {f.mFind, f.mFindNext, f.mReplace, f.mGoToLine})
        EXPECT_FALSE(action->shortcuts().isEmpty()) << action->text().toStdString();
}

}  // namespace
