// The about window: its texts, closing by Enter and Escape, and the maker's address opened
// through the desktop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include "colormemo/colormemo.h"
#include "scripted_ui.h"
#include "tamblo/Tamblo_about.h"
#include "tamblo/Tamblo_edit.h"
#include "tamblo/Tamblo_ui.h"
#include "tamblo_fixture.h"

namespace {

// The texts the window must show, kept once, in the files both the window and its description
// are checked against.
QStringList Golden(const char* name) {
    QFile file(QStringLiteral(TESTS_DATA_DIR "/") + QLatin1StringView(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    QString text = QString::fromUtf8(file.readAll());
    text.chop(1);  // the file's last line end
    return text.split(u'\n');
}

QStringList Lines(const QPlainTextEdit& pane) {
    return PaneText(pane).split(u'\n');
}

class AboutTest : public ::testing::Test {
  protected:
    void Show() {
        about.show();
        about.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
    }
    TScriptedUi ui;
    TAboutForm about{ui};
};

TEST_F(AboutTest, ShowsTheSummaryExactly) {
    const QStringList expected = Golden("about_summary.txt");
    ASSERT_EQ(expected.size(), 57);
    EXPECT_EQ(Lines(*about.ColorMemo4), expected);
    EXPECT_EQ(about.windowTitle(), "About Tamblo");
    EXPECT_TRUE(about.ColorMemo4->isReadOnly() && about.MacMemo->isReadOnly());
    EXPECT_FALSE(about.isVisible());
}

TEST_F(AboutTest, TheLeftPaneNamesTheSystemAndMakerWithTheAddressAsHotSpot) {
    const QStringList lines = Lines(*about.MacMemo);
    ASSERT_EQ(lines.size(), 21);
    EXPECT_EQ(lines, Golden("about_maker.txt"));
    EXPECT_TRUE(lines[1].startsWith("by ")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith('<') && lines[2].endsWith('>')) << lines[2].toStdString();
    EXPECT_TRUE(about.MacMemo->HotSpot().Active);
    EXPECT_EQ(about.MacMemo->HotSpot().BeginChar, '<');
    EXPECT_EQ(about.MacMemo->HotSpot().EndChar, '>');
}

// The address is a file name that the desktop opens in the guide's folder, which the build
// tree lays out as an install does: the guide lies there, so the address leads somewhere.
TEST_F(AboutTest, TheAddressNamesTheGuideWhereTheEditorLooksForIt) {
    const QString address = Lines(*about.MacMemo)[2];
    const QString guide = address.mid(1, address.size() - 2);
    EXPECT_TRUE(QFileInfo(GuideFolder() + u'/' + guide).isFile())
        << (GuideFolder() + u'/' + guide).toStdString();
}

// The left pane has no scroll bars: what does not fit cannot be read.
TEST_F(AboutTest, TheLeftPaneShowsEveryLineWholeInTheFontItGot) {
    Show();
    QPlainTextEdit& pane = *about.MacMemo;
    for (QTextBlock block = pane.document()->begin(); block.isValid(); block = block.next()) {
        QTextCursor line(block);
        line.movePosition(QTextCursor::EndOfLine);
        EXPECT_EQ(line.position(), block.position() + block.length() - 1)
            << "wrapped: " << block.text().toStdString();
    }
    QTextCursor end(pane.document());
    end.movePosition(QTextCursor::End);
    EXPECT_LE(pane.cursorRect(end).bottom(), pane.viewport()->height());
    EXPECT_GE(pane.width(), qRound(164 * pane.screen()->logicalDotsPerInch() / 120.0));
}

TEST_F(AboutTest, EnterAndEscapeHideTheWindowWhicheverControlHasTheFocus) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Enter}) {
        Show();
        about.ColorMemo4->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return about.ColorMemo4->hasFocus(); }));
        QTest::keyClick(about.ColorMemo4, key);
        EXPECT_FALSE(about.isVisible()) << key;
    }
}

TEST_F(AboutTest, OkHidesTheWindowAndShowingAgainKeepsTheScrollPosition) {
    Show();
    about.ColorMemo4->verticalScrollBar()->setValue(10);
    QTest::mouseClick(about.btnOk, Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
    Show();
    EXPECT_EQ(about.ColorMemo4->verticalScrollBar()->value(), 10);
}

QPoint CharacterCentre(QPlainTextEdit& pane, int line, int column) {
    QTextCursor cursor(pane.document()->findBlockByNumber(line));
    cursor.setPosition(cursor.position() + column);
    const QRect left = pane.cursorRect(cursor);
    cursor.movePosition(QTextCursor::NextCharacter);
    const QRect right = pane.cursorRect(cursor);
    return QPoint((left.left() + right.left()) / 2, left.center().y());
}

void ClickAt(QPlainTextEdit& pane, const QPoint& at) {
    QTest::mouseMove(pane.viewport(), at);
    QTest::mouseClick(pane.viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

TEST_F(AboutTest, ClickingTheAddressOpensItAndClickingTheNameDoesNothing) {
    Show();
    ClickAt(*about.MacMemo, CharacterCentre(*about.MacMemo, 0, 2));
    EXPECT_TRUE(ui.opened.empty());
    const QString address = Lines(*about.MacMemo)[2];
    ClickAt(*about.MacMemo, CharacterCentre(*about.MacMemo, 2, 3));
    ASSERT_EQ(ui.opened.size(), 1u);
    EXPECT_EQ(ui.opened[0], address.mid(1, address.size() - 2));
}

// Centred by its inside, the window would sit half its title bar low under a window manager.
TEST_F(AboutTest, TheFrameIsCentredOnTheScreenAndTheUsersMoveIsKept) {
    const QMargins frame(1, 20, 1, 5);
    ui.playedFrame = frame;
    Show();
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(about.geometry().marginsAdded(frame).center(), room.center());
    EXPECT_EQ(about.size(), about.minimumSize());  // the fixed inside, not shrunk by the frame

    const QRect moved = about.geometry().translated(30, 40);
    about.setGeometry(moved);
    QTest::mouseClick(about.btnOk, Qt::LeftButton);
    Show();
    EXPECT_EQ(about.geometry(), moved);
}

TEST_F(AboutTest, AboutShowsTheWindowWithoutMakingItModal) {
    TTestFileStore files;
    TEditForm form(ui, files, QStringLiteral("/new"));
    form.SetAboutForm(&about);
    form.show();
    TWindowParts(form).About->trigger();
    EXPECT_TRUE(about.isVisible());
    EXPECT_FALSE(about.isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
