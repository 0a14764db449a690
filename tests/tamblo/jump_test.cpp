// From a fault marker in the output back to the macro: a double click or Enter on an output line
// that holds a marker puts the macro pane's caret at the start of the macro line that made it.
#include <QApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include "colormemo/colormemo.h"
#include "tamblo_fixture.h"

namespace {

const char* const kMacro =
    "first\n"
    "%%ifdef nokey\n"  // line 2: its marker opens the output's second line
    "hidden\n"
    "%%endif\n"
    "after\n"
    "%%definex\n"  // line 6
    "last <- arrow";

class JumpTest : public TambloTest {
  protected:
    void DoubleClickOutputLine(int line) {
        QPlainTextEdit& output = *form->OutputMemo;
        const QRect at = output.cursorRect(QTextCursor(output.document()->findBlockByNumber(line)));
        QTest::mouseDClick(output.viewport(), Qt::LeftButton, Qt::NoModifier,
                           at.center() + QPoint(4, 0));
    }
    void EnterOnOutputLine(int line) {
        QPlainTextEdit& output = *form->OutputMemo;
        FocusPane(&output);
        output.setTextCursor(QTextCursor(output.document()->findBlockByNumber(line)));
        QTest::keyClick(&output, Qt::Key_Return);
    }
    // The macro pane's caret as (line, column), both from 0.
    std::pair<int, int> MacroCaret() const {
        const QTextCursor caret = form->MacMemo->textCursor();
        return {caret.blockNumber(), caret.positionInBlock()};
    }
};

TEST_F(JumpTest, AMarkersLineLeadsToTheMacroLineThatMadeIt) {
    TWindowParts& f = Start();
    f.MacMemo->setPlainText(kMacro);
    ASSERT_EQ(PaneText(*f.OutputMemo),
              "first\n<-UNKNOWN COND nokey->after\n<-BAD KEY x\nlast <- arrow\n\n");
    f.MacMemo->moveCursor(QTextCursor::End);

    DoubleClickOutputLine(1);
    EXPECT_EQ(MacroCaret(), std::make_pair(1, 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.MacMemo->hasFocus(); }));

    EnterOnOutputLine(2);
    EXPECT_EQ(MacroCaret(), std::make_pair(5, 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.MacMemo->hasFocus(); }));

    // An edit above moves the line, and the next jump goes where it is now.
    QTextCursor(f.MacMemo->document()).insertText("new first line\n");
    DoubleClickOutputLine(3);
    EXPECT_EQ(MacroCaret(), std::make_pair(6, 0));
}

TEST_F(JumpTest, ALineWithoutAMarkerKeepsWhatAClickOrEnterDoes) {
    TWindowParts& f = Start();
    f.MacMemo->setPlainText(kMacro);
    f.MacMemo->moveCursor(QTextCursor::End);
    const std::pair<int, int> caret = MacroCaret();

    EnterOnOutputLine(0);
    EXPECT_EQ(MacroCaret(), caret);
    EXPECT_TRUE(f.OutputMemo->hasFocus());
    DoubleClickOutputLine(3);  // "last <- arrow": the macro's own arrow
    EXPECT_EQ(MacroCaret(), caret);
    EXPECT_TRUE(f.OutputMemo->hasFocus());
    EXPECT_TRUE(f.OutputMemo->textCursor().hasSelection());  // the word, as a double click selects
}

TEST_F(JumpTest, AnUnknownKeysLineLeadsToItsReference) {
    TWindowParts& f = Start();
    f.MacMemo->setPlainText("first\nHello %name%\n***undefined-x***");
    f.MacMemo->moveCursor(QTextCursor::End);
    DoubleClickOutputLine(2);  // the text typed in is no fault
    EXPECT_EQ(MacroCaret(), std::make_pair(2, 17));
    EnterOnOutputLine(1);
    EXPECT_EQ(MacroCaret(), std::make_pair(1, 0));
}

TEST_F(JumpTest, AFaultFoundAtTheEndOfTheTextLeadsToTheLastLine) {
    TWindowParts& f = Start();
    f.MacMemo->setPlainText("%%define k v\n%%ifdef k\nkept");
    ASSERT_EQ(PaneText(*f.OutputMemo), "kept\n<-IFS OUTSTANDING: _ ->\n\n");
    EnterOnOutputLine(1);
    EXPECT_EQ(MacroCaret(), std::make_pair(2, 0));
}

}  // namespace
