// The status bar: the caret of the pane that had the focus last, and the markers of the output.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTextCursor>

#include "colormemo/colormemo.h"
#include "tamblo_fixture.h"

namespace {

class StatusTest : public TambloTest {
  protected:
    std::string Caret() const { return form->CaretLabel->text().toStdString(); }
    std::string Markers() const { return form->MarkersLabel->text().toStdString(); }
};

TEST_F(StatusTest, TheCaretIsThatOfThePaneFocusedLast) {
    TWindowParts& f = Start();
    EXPECT_EQ(Caret(), "Line 1, Col 1");
    QTest::keyClicks(f.MacMemo, "ab");
    EXPECT_EQ(Caret(), "Line 1, Col 3");
    QTest::keyClick(f.MacMemo, Qt::Key_Return);
    QTest::keyClicks(f.MacMemo, "xy");
    EXPECT_EQ(Caret(), "Line 2, Col 3");

    f.KeysMemo->setPlainText("a=1\nbb=22");
    FocusPane(f.KeysMemo);
    EXPECT_EQ(Caret(), "Line 1, Col 1");
    f.KeysMemo->moveCursor(QTextCursor::End);
    EXPECT_EQ(Caret(), "Line 2, Col 6");
    f.MacMemo->moveCursor(QTextCursor::Start);  // not the active pane
    EXPECT_EQ(Caret(), "Line 2, Col 6");

    // Focus that leaves the panes, as for the menu or the find bar, leaves the pane active.
    f.mFind->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.KeysMemo->hasFocus(); }));
    EXPECT_EQ(f.window.ActiveMemo(), f.KeysMemo);
    FocusPane(f.MacMemo);
    EXPECT_EQ(Caret(), "Line 1, Col 1");
}

TEST_F(StatusTest, TheMarkersAreCountedInWhatTheOutputShows) {
    TWindowParts& f = Start(Write("faulty.mac", "%%endif\r\n"));
    EXPECT_EQ(Markers(), "1 marker");
    struct Case {
        QString macro;
        std::string markers;
    };
    for (const Case& c : {Case{"a <- b\n%%definex\nx%y", "2 markers"},  // the arrow is no marker
                          Case{"fine", "0 markers"},
                          Case{"%name% and %name%", "2 markers"},     // unknown keys are faults too
                          Case{"***undefined-name***", "0 markers"},  // as text they are not
                          Case{"%%ifdef k\n%%ldef a\n%%endldef a\n%%endif", "1 marker"}}) {
        f.MacMemo->setPlainText(c.macro);
        EXPECT_EQ(Markers(), c.markers) << c.macro.toStdString();
    }

    // The hidden output pane is not expanded, so there is nothing to count.
    f.Output1->trigger();
    EXPECT_FALSE(f.MarkersLabel->isVisible());
    f.MacMemo->setPlainText("%%endif\nx%y");
    f.Output1->trigger();
    EXPECT_TRUE(f.MarkersLabel->isVisible());
    EXPECT_EQ(Markers(), "1 marker");  // the output stays off after an extra end
}

}  // namespace
