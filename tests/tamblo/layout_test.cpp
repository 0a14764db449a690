// Start-up: the design layout, the command line, the title, the settings groups, and the View
// commands that show and hide the side panes.
#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QSplitterHandle>
#include <QStatusBar>
#include <QTest>

#include "colormemo/colormemo.h"
#include "tamblo_fixture.h"

namespace {

// Turns a measure of the design, drawn at 120 dots per inch, into pixels on the screen the widget
// is on. At 96 dpi the design width 921 becomes 736.8, rounded to 737; at 120 dpi it stays 921.
int Design(const QWidget& widget, int pixels) {
    return qRound(pixels * widget.screen()->logicalDotsPerInch() / 120.0);
}

TEST_F(TambloTest, FirstRunShowsTheDesignLayoutUntitled) {
    TWindowParts& f = Start(std::nullopt);
    // The design bounds are those of the whole window with its frame, so they are compared with
    // frameGeometry() and not with geometry().
    EXPECT_EQ(f.window.frameGeometry(), QRect(Design(f.window, 221), Design(f.window, 95),
                                              Design(f.window, 921), Design(f.window, 563)));
    EXPECT_EQ(f.KeysMemo->width(), Design(f.window, 257));
    EXPECT_EQ(f.OutputMemo->width(), Design(f.window, 356));
    // isVisible() is true only when the parents are shown too, so this also needs the window to be
    // on screen when Start returns.
    EXPECT_TRUE(f.KeysMemo->isVisible() && f.Splitter1->isVisible());
    EXPECT_TRUE(f.OutputMemo->isVisible() && f.Splitter2->isVisible());
    EXPECT_TRUE(f.Keys1->isChecked() && f.Output1->isChecked());
    EXPECT_EQ(f.window.windowTitle(), "Untitled - " + ProgramName());
    // A null and an empty QString compare equal, so either one passes for "no file name".
    EXPECT_EQ(f.State().MacFileName, QString());
    EXPECT_FALSE(f.State().MacModified);
    EXPECT_EQ(QApplication::focusWidget(), f.MacMemo);
}

TEST_F(TambloTest, TabOrderRunsFromTheMacroPane) {
    TWindowParts& f = Start();
    ASSERT_EQ(QApplication::focusWidget(), f.MacMemo);
    // Tab must leave the pane instead of typing a tab character into it. Each press goes to the
    // pane that should have the focus by then.
    QTest::keyClick(f.MacMemo, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f.KeysMemo);
    QTest::keyClick(f.KeysMemo, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f.OutputMemo);
}

// No file is called just "demo" here, so the name with ".mac" added is the one that opens, and
// State() keeps that full name.
TEST_F(TambloTest, AnArgumentWithoutExtensionOpensTheMacFile) {
    Write("demo.mac", "Hello\r\n");
    TWindowParts& f = Start(Path("demo"));
    EXPECT_EQ(f.State().MacFileName, Path("demo.mac"));
    EXPECT_EQ(PaneText(*f.MacMemo), "Hello\n");
    EXPECT_FALSE(f.State().MacModified);
    EXPECT_EQ(f.window.windowTitle(), "demo - " + ProgramName());
    // The output ends each macro line with a break and adds one more at the end. The macro's own
    // final break adds no further line.
    EXPECT_EQ(PaneText(*f.OutputMemo), "Hello\n\n");
}

// With both files present the exact name wins; ".mac" is tried only when the name as given finds
// nothing.
TEST_F(TambloTest, AnArgumentNamingAFileOpensItAsItIs) {
    Write("demo", "plain\r\n");
    Write("demo.mac", "with extension\r\n");
    TWindowParts& f = Start(Path("demo"));
    EXPECT_EQ(f.State().MacFileName, Path("demo"));
    EXPECT_EQ(PaneText(*f.MacMemo), "plain\n");
}

TEST_F(TambloTest, OnlyTheExactSwitchNewSkipsTheMacroFiles) {
    // A last macro is stored so that a start falling back to it would show "last" in the pane.
    SetSetting("fnmac", Write("last.mac", "last"));
    Start(QStringLiteral("/new"));
    EXPECT_EQ(PaneText(*form->MacMemo), "");
    EXPECT_EQ(files.probed, std::vector<QString>{});

    // Emptied so that the list below holds only what the second start looked for.
    files.probed.clear();
    Start(QStringLiteral("/NEW"));
    EXPECT_EQ(PaneText(*form->MacMemo), "");
    EXPECT_EQ(window->windowTitle(), "Untitled - " + ProgramName());
    // In capitals the switch is taken for a file name: it is looked for as given, then with the
    // extension. Finding neither leaves a new macro and does not fall back to the stored one.
    EXPECT_EQ(files.probed, (std::vector<QString>{"/NEW", "/NEW.mac"}));
    EXPECT_TRUE(ui.errors.empty());
}

TEST_F(TambloTest, WithoutArgumentTheLastMacroAndKeysOpen) {
    SetSetting("fnmac", Write("last.mac", "%k%"));
    SetSetting("fnkeys", Write("last.key", "k=from keys\r\nj=2\r\n"));
    TWindowParts& f = Start(std::nullopt);
    EXPECT_EQ(f.State().MacFileName, Path("last.mac"));
    EXPECT_EQ(f.State().KeysFileName, Path("last.key"));
    // The break after "j=2" starts no third line in the count.
    EXPECT_EQ(f.State().KeysLineCount, 2);
    EXPECT_FALSE(f.State().MacModified);
    EXPECT_FALSE(f.State().OutputPending);
    // The macro holds only %k%, so this text appears only if both files were loaded before the
    // output was last expanded.
    EXPECT_EQ(PaneText(*f.OutputMemo), "from keys\n\n");
}

TEST_F(TambloTest, TheKeysFileOpensWhateverTheArgument) {
    // The switch /new holds back the macro alone; the stored keys file is opened all the same.
    SetSetting("fnkeys", Write("last.key", "k=v"));
    TWindowParts& f = Start(QStringLiteral("/new"));
    EXPECT_EQ(PaneText(*f.KeysMemo), "k=v");
    EXPECT_EQ(f.State().KeysFileName, Path("last.key"));
}

// No box: only the file the user named on the command line is noted, in the status bar.
TEST_F(TambloTest, MissingFilesOpenNothingAndOnlyTheArgumentIsNoted) {
    SetSetting("fnkeys", Path("gone.key"));
    TWindowParts& f = Start(Path("gone"));
    EXPECT_EQ(f.State().MacFileName, QString());
    EXPECT_EQ(f.State().KeysFileName, QString());
    EXPECT_EQ(PaneText(*f.KeysMemo), "");
    EXPECT_TRUE(ui.errors.empty());
    EXPECT_EQ(
        f.StatusBar1->currentMessage(),
        "No file " + Path("gone") + " or " + Path("gone.mac") + ": the macro is new and untitled");

    // Now the stored macro is missing as well. Without an argument it is looked for and not found,
    // with /new it is passed over, and neither start may leave a note.
    SetSetting("fnmac", Path("gone.mac"));
    for (const std::optional<QString>& argument : {std::optional<QString>(), {"/new"}}) {
        // The streamed value tells which start failed: 0 without an argument, 1 with /new.
        EXPECT_EQ(Start(argument).StatusBar1->currentMessage(), "") << argument.has_value();
        EXPECT_EQ(PaneText(*form->MacMemo), "");
    }
}

TEST_F(TambloTest, TheLayoutWrittenOnCloseIsReadBack) {
    {
        TWindowParts& f = Start();
        // Taken while the pane is still shown, because this is the width that must be stored after
        // it is hidden.
        const int keysWidth = f.KeysMemo->width();
        f.Keys1->trigger();
        f.window.setGeometry(40, 30, 700, 500);  // on the screen, which the next start keeps it on
        QSplitter* panes = qobject_cast<QSplitter*>(f.window.centralWidget());
        ASSERT_NE(panes, nullptr);
        // The sizes add up to 550 in a window 700 wide, so the splitter shares out the difference.
        // The output width is therefore read back below, not taken to be 150.
        panes->setSizes({100, 300, 150});
        const QRect closedAt = f.window.frameGeometry();
        const int outputWidth = f.OutputMemo->width();
        ASSERT_TRUE(Close());
        EXPECT_EQ(Setting("left").toInt(), closedAt.left());
        EXPECT_EQ(Setting("top").toInt(), closedAt.top());
        EXPECT_EQ(Setting("width").toInt(), closedAt.width());
        EXPECT_EQ(Setting("height").toInt(), closedAt.height());
        EXPECT_EQ(Setting("keyswidth").toInt(), keysWidth);  // a hidden pane keeps its width
        EXPECT_EQ(Setting("outwidth").toInt(), outputWidth);
        EXPECT_EQ(Setting("vkeys").toInt(), 0);
        EXPECT_EQ(Setting("voutp").toInt(), 1);
        EXPECT_EQ(Setting("fnmac"), QVariant());  // closing writes no file names
    }
    // What the first run stored is copied before the second start, so the new window is held
    // against the values it had to read.
    const QRect bounds(Setting("left").toInt(), Setting("top").toInt(), Setting("width").toInt(),
                       Setting("height").toInt());
    const int outwidth = Setting("outwidth").toInt();
    TWindowParts& f = Start();
    EXPECT_EQ(f.window.frameGeometry(), bounds);
    EXPECT_EQ(f.OutputMemo->width(), outwidth);
    EXPECT_FALSE(f.Keys1->isChecked());
    EXPECT_FALSE(f.KeysMemo->isVisible() || f.Splitter1->isVisible());
    f.Keys1->trigger();
    // The pane was hidden from the start of this run, yet it must open at the stored width.
    EXPECT_EQ(f.KeysMemo->width(), Setting("keyswidth").toInt());
}

TEST_F(TambloTest, AGroupWithABadValueIsSkippedWholeAndTheNextStillRuns) {
    // Position, sizes and pane widths form one group. The 60s are usable numbers, so a group
    // applied in part would show up in the checks below.
    for (const char* name : {"left", "top", "height", "keyswidth", "outwidth"})
        SetSetting(name, 60);
    // This one value is no number and makes the whole group fall back to the design layout.
    SetSetting("width", "wide");
    // The visibility of the panes is a group of its own and must still take effect after the bad
    // one.
    SetSetting("vkeys", 0);
    SetSetting("voutp", 0);
    TWindowParts& f = Start();
    EXPECT_EQ(f.window.frameGeometry(), QRect(Design(f.window, 221), Design(f.window, 95),
                                              Design(f.window, 921), Design(f.window, 563)));
    EXPECT_FALSE(f.KeysMemo->isVisible());
    EXPECT_FALSE(f.OutputMemo->isVisible());
    f.Keys1->trigger();
    // The stored 60 was valid in itself but belongs to the skipped group, so the pane opens at its
    // design width.
    EXPECT_EQ(f.KeysMemo->width(), Design(f.window, 257));
}

TEST_F(TambloTest, APaneGroupMissingAValueKeepsBothPanes) {
    // voutp is left unset, which makes the group incomplete; the 0 for the keys pane is then
    // ignored too.
    SetSetting("vkeys", 0);
    TWindowParts& f = Start();
    EXPECT_TRUE(f.KeysMemo->isVisible());
    EXPECT_TRUE(f.OutputMemo->isVisible());
}

TEST_F(TambloTest, ViewKeysTogglesThePaneWithItsSplitterAndMovesTheFocus) {
    TWindowParts& f = Start();
    // The key goes to the window, not to a pane, so it has to work as the shortcut of the View
    // command.
    QTest::keyClick(&f.window, Qt::Key_F8);
    EXPECT_FALSE(f.Keys1->isChecked());
    EXPECT_FALSE(f.KeysMemo->isVisible() || f.Splitter1->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f.MacMemo);
    QTest::keyClick(&f.window, Qt::Key_F8);
    EXPECT_TRUE(f.Keys1->isChecked());
    EXPECT_TRUE(f.KeysMemo->isVisible() && f.Splitter1->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f.KeysMemo);
}

TEST_F(TambloTest, TheTitleNamesTheMacroWithoutFolderAndExtension) {
    TWindowParts& f = Start();
    f.window.SetMacFileName("/work/my.demo.mac");
    // Only the last extension is cut: "my.demo.mac" gives "my.demo".
    EXPECT_EQ(f.window.windowTitle(), "my.demo - " + ProgramName());
    // An empty name stands for a macro without a file and brings the untitled title back.
    f.window.SetMacFileName("");
    EXPECT_EQ(f.window.windowTitle(), "Untitled - " + ProgramName());
}

}  // namespace
