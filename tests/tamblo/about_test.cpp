// The about window: its texts, closing by Enter and Escape, and the maker's address opened
// through the desktop.
#include <gtest/gtest.h>

#include <QApplication>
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
#include "tamblo_fixture.h"

namespace {

const char* const kSummary[] = {
    "Preprocessor directives:",
    "%% full-line comments",
    "%%define key value",
    "%%ldef key",
    "the definition of the key",
    "%%endldef",
    "In the code, %key%s expanded",
    "%%ifdef key / %%endif",
    "%%ifndef key / %%endif",
    "%%ifeq key val / %%endif",
    "%%ifneq key val / %%endif",
    "",
    "",
    "--EnsureUniqueName=nForm,nUnit,xDir",
    "--CreateProject=nFileName,nOptionName,cbConfigCode,pCustom|cpApplication|cpLibrary|"
    "cpCanShowSource",
    "--CreateForm=nAncestor,nForm,nUnit,nDir,bConfigCode,cmAddToProject|cmMarkModified|"
    "cmShowForm|cmShowSource|cmUnNamed",
    "--CreateComponent=TButton,Container,50,50,100,100",
    "--OpenForm=nForm",
    "--OpenProject=name",
    "--CloseProject=result",
    "--CreateFile=nUnit,nSuffix,nDir,bConfigCode,cmFlags",
    "--SaveFile=nDir,nUnit,nSuffix,bCode",
    "--NotAutoCreate=nForm",
    "The bBody+bOther- define and undefine values. That's so you",
    "can control which bits of the script are used to supply",
    "the source code of the module. Container can",
    "be empty to create on the form, or 'it' to create in the",
    "most recent component, or the name of a component.",
    "",
    "--GetProp=Prop,key",
    "Name=btnOk (sets a property to the specified text)",
    "Name.Subname=prop",
    ":New &Page (invokes a component-editor)",
    "",
    "--FindFormComponent",
    "--FindComponent (Name)",
    "--GetSubComponent (0)",
    "We have a notion of current-form and current-component to",
    "which all operations apply. FindComponent looks for it",
    "on the form. GetSubComponent looks for owned components.",
    "",
    "--GetVals (key1,key2)",
    "--SetVal (Key,Val)",
    "--MessageBox=body,title,MB_OK|MB_OKCANCEL|MB_YESNO,key",
    "--Call=xresource",
    "GetVals pops up a dialog box asking the user to supply",
    "definitions for the keys. MessageBox will pop up a box",
    "and return either IDOK, IDYES or just empty.",
    "",
    "--IsComponentInstalled=name,key",
    "--IsFormValid=key",
    "--IsComponentValid=key",
    " --IsProjectValid=key.",
    "",
    "--Icon=*SCRPLUS|*IDE|*SETUP|*SCRICON1|*SCRICON2|*SCRICON3 or filename for TImage components",
    "--Bitmap=*SCRPLUS|*SCRCORNERS|*SCRMONITOR or filename for TImage components",
    "These calls are specific to TImage components.",
};

const char* const kDescription[] = {
    "Quorvex is a utility for", "code-generation in",       "experts. You write a",
    "macro file in the editor", "Tamblo. Then run it",      "through an expert which",
    "includes the ZedoDir",     "unit to do the stuff.",    "",
    "ZedoDir uses the",         "same techniques as",       "the user would: it enters",
    "text values into the",     "Object Inspector, clicks", "the right-click popup",
    "button &c. Now you can",   "automate it all!",
};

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
    QStringList expected;
    for (const char* line : kSummary) expected << line;
    ASSERT_EQ(expected.size(), 57);
    EXPECT_EQ(Lines(*about.ColorMemo4), expected);
    EXPECT_EQ(about.windowTitle(), "About Tamblo");
    EXPECT_TRUE(about.ColorMemo4->isReadOnly() && about.MacMemo->isReadOnly());
    EXPECT_FALSE(about.isVisible());
}

TEST_F(AboutTest, TheLeftPaneNamesTheSystemAndMakerWithTheAddressAsHotSpot) {
    const QStringList lines = Lines(*about.MacMemo);
    ASSERT_EQ(lines.size(), 21);
    EXPECT_EQ(lines[0], "Quorvex");
    EXPECT_TRUE(lines[1].startsWith("by ")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith('<') && lines[2].endsWith('>')) << lines[2].toStdString();
    EXPECT_EQ(lines[3], "");
    QStringList description;
    for (const char* line : kDescription) description << line;
    EXPECT_EQ(lines.mid(4), description);
    EXPECT_TRUE(about.MacMemo->HotSpot().Active);
    EXPECT_EQ(about.MacMemo->HotSpot().BeginChar, '<');
    EXPECT_EQ(about.MacMemo->HotSpot().EndChar, '>');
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
