// Files dropped on the window: a macro file opens in the macro pane, a keys file in the keys
// pane, each after the question its pane's open asks; anything else is left to the pane.
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "colormemo/colormemo.h"
#include "tamblo_fixture.h"

namespace {

class DropTest : public TambloTest {
  protected:
    // Drags data over target and drops it there, as the desktop does; whether the drop was taken.
    static bool Drop(QWidget* target, const QMimeData& data) {
        const QPoint at(10, 10);
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted()) return false;
        QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        if (!move.isAccepted()) return false;
        QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        EXPECT_EQ(drop.dropAction(), Qt::CopyAction);  // a dropped file is never moved
        return drop.isAccepted();
    }
    static bool DropFiles(QWidget* target, const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        return Drop(target, data);
    }
};

TEST_F(DropTest, AMacroDroppedOnAModifiedPaneOpensOnlyAfterTheQuestion) {
    const QString dropped = Write("dropped.mac", "from the drop\r\n");
    TWindowParts& f = Start();
    QTest::keyClicks(f.MacMemo, "typed");

    ui.answers = {TAnswer::Cancel};
    EXPECT_TRUE(DropFiles(f.MacMemo->viewport(), {dropped}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui.questions.size() == 1u; }));
    EXPECT_EQ(ui.questions[0].text, "Document has changed: save changes?");
    EXPECT_EQ(PaneText(*f.MacMemo), "typed");

    ui.answers = {TAnswer::No};
    EXPECT_TRUE(DropFiles(f.MacMemo->viewport(), {dropped}));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return PaneText(*f.MacMemo) == QString("from the drop\n"); }));
    EXPECT_EQ(ui.questions.size(), 2u);
    EXPECT_EQ(f.State().MacFileName, dropped);
    EXPECT_FALSE(f.State().MacModified);
    EXPECT_EQ(Setting("fnmac").toString(), dropped);
    EXPECT_EQ(f.window.RecentFiles().value(0), dropped);
    EXPECT_EQ(PaneText(*f.OutputMemo), "from the drop\n\n");
}

TEST_F(DropTest, AMacroAndAKeysFileDroppedTogetherOpenEachInItsPane) {
    const QString macro = Write("m.MAC", "%k%\r\n");  // the extension in any letter case
    const QString keys = Write("k.key", "k=from the keys\r\n");
    const QString other = Write("notes.txt", "not for a pane");
    TWindowParts& f = Start();
    // On the output pane, which takes no drop of its own.
    EXPECT_TRUE(DropFiles(f.OutputMemo->viewport(), {other, keys, macro}));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return PaneText(*f.OutputMemo) == QString("from the keys\n\n"); }));
    EXPECT_EQ(f.State().MacFileName, macro);
    EXPECT_EQ(f.State().KeysFileName, keys);
    EXPECT_EQ(f.State().KeysLineCount, 1);
    EXPECT_EQ(Setting("fnkeys").toString(), keys);
    EXPECT_TRUE(ui.questions.empty());  // nothing was changed
}

TEST_F(DropTest, ChangedKeysAreAskedAboutBeforeADroppedKeysFileReplacesThem) {
    const QString keys = Write("k.key", "k=dropped\r\n");
    TWindowParts& f = Start();
    f.KeysMemo->setPlainText("k=typed\nj=2");
    ui.answers = {TAnswer::Cancel};
    EXPECT_TRUE(DropFiles(&f.window, {keys}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui.questions.size() == 1u; }));
    EXPECT_EQ(ui.questions[0].text, "Keys have changed: save changes?");
    EXPECT_EQ(PaneText(*f.KeysMemo), "k=typed\nj=2");
}

TEST_F(DropTest, WhatIsNoMacroOrKeysFileStaysThePanes) {
    TWindowParts& f = Start();
    QMimeData text;
    text.setText("dragged text");
    EXPECT_TRUE(Drop(f.MacMemo->viewport(), text));
    EXPECT_EQ(PaneText(*f.MacMemo), "dragged text");
    // Another file goes in as the pane takes it, as its address.
    f.MacMemo->clear();
    const QString notes = Write("notes.txt", "x");
    EXPECT_TRUE(DropFiles(f.MacMemo->viewport(), {notes}));
    EXPECT_EQ(PaneText(*f.MacMemo), QUrl::fromLocalFile(notes).toString());
    QApplication::processEvents();
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_EQ(f.State().MacFileName, QString());
}

TEST_F(DropTest, AFileThatCannotBeReadShowsTheErrorAndKeepsThePane) {
    const QString dropped = Write("broken.mac", "x");
    files.failReadOf = dropped;
    TWindowParts& f = Start();
    f.MacMemo->setPlainText("kept");
    ui.answers = {TAnswer::No};
    EXPECT_TRUE(DropFiles(f.MacMemo->viewport(), {dropped}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui.errors.size() == 1u; }));
    EXPECT_TRUE(ui.errors[0].contains(dropped));
    EXPECT_EQ(PaneText(*f.MacMemo), "kept");
    EXPECT_EQ(f.State().MacFileName, QString());
}

}  // namespace
