// The Edit menu: its items enabled by the focused pane and the clipboard, and acting on the
// focused pane only.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "colormemo/colormemo.h"
#include "tamblo_fixture.h"

namespace {

struct Enabled {
    bool undo, cut, copy, paste;
};

class EditCommandsTest : public TambloTest {
  protected:
    Enabled OpenEditMenu() {
        emit form->Edit1->aboutToShow();
        return {form->mUndo->isEnabled(), form->mCut->isEnabled(), form->mCopy->isEnabled(),
                form->mPaste->isEnabled()};
    }
    void Focus(QWidget* widget) {
        widget->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return widget->hasFocus(); }));
    }
};

TEST_F(EditCommandsTest, ItemsFollowTheFocusedPaneAndTheClipboard) {
    TWindowParts& f = Start();
    QApplication::clipboard()->clear();
    Focus(f.MacMemo);
    Enabled e = OpenEditMenu();
    EXPECT_FALSE(e.undo);
    EXPECT_TRUE(e.cut && e.copy);
    EXPECT_FALSE(e.paste);

    QTest::keyClicks(f.MacMemo, "typed");
    QApplication::clipboard()->setText("x");
    e = OpenEditMenu();
    EXPECT_TRUE(e.undo && e.cut && e.copy && e.paste);

    Focus(f.OutputMemo);
    e = OpenEditMenu();
    EXPECT_FALSE(e.undo || e.cut);
    EXPECT_TRUE(e.copy && e.paste);
}

TEST_F(EditCommandsTest, CutCopyPasteAndUndoActOnTheFocusedPane) {
    TWindowParts& f = Start();
    f.KeysMemo->setPlainText("k=v");
    Focus(f.KeysMemo);
    f.KeysMemo->selectAll();
    f.mCopy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "k=v");
    Focus(f.MacMemo);
    f.mPaste->trigger();
    EXPECT_EQ(PaneText(*f.MacMemo), "k=v");
    f.mUndo->trigger();
    EXPECT_EQ(PaneText(*f.MacMemo), "");

    Focus(f.OutputMemo);
    const QString output = PaneText(*f.OutputMemo);
    f.mPaste->trigger();  // the output pane is read-only
    EXPECT_EQ(PaneText(*f.OutputMemo), output);
    Focus(f.KeysMemo);
    f.KeysMemo->selectAll();
    f.mCut->trigger();
    EXPECT_EQ(PaneText(*f.KeysMemo), "");
}

// The menus as a user opens them, by a click on the menu bar or by the keys.
TEST_F(EditCommandsTest, MenusByMouseOrKeysLeaveThePaneItsKeysAndItsEditItems) {
    TWindowParts& f = Start();
    QTest::keyClicks(f.MacMemo, "ab");
    const auto open = [&](QMenu* menu) {
        QTest::mouseClick(f.MainMenu1, Qt::LeftButton, Qt::NoModifier,
                          f.MainMenu1->actionGeometry(menu->menuAction()).center());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(menu)) << menu->title().toStdString();
    };
    open(f.File1);
    QTest::keyClick(f.File1, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.File1->isVisible(); }));
    // What a user types next comes a moment later, once the events of the Escape are done.
    QCoreApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C);
    EXPECT_EQ(PaneText(*f.MacMemo), "abc");

    open(f.Edit1);
    EXPECT_TRUE(f.mUndo->isEnabled());
    EXPECT_TRUE(f.mCut->isEnabled());
    QTest::keyClick(f.Edit1, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.Edit1->isVisible(); }));

    // By the keys: File, then the next menu, which the menu bar opens while it has the keys, and
    // Cut by its letter.
    QCoreApplication::processEvents();
    f.MacMemo->selectAll();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.File1));
    QTest::keyClick(f.File1, Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.Edit1));
    EXPECT_TRUE(f.mUndo->isEnabled());
    EXPECT_TRUE(f.mCut->isEnabled());
    QTest::keyClick(f.Edit1, Qt::Key_T);
    EXPECT_EQ(PaneText(*f.MacMemo), "");
    EXPECT_EQ(QApplication::clipboard()->text(), "abc");
}

}  // namespace
