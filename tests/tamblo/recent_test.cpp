// File > Recent files: the last eight macro files opened or saved, newest first, kept in the
// settings group "recent", those gone dropped when the menu opens.
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QStringList>
#include <QTest>

#include "colormemo/colormemo.h"
#include "tamblo_fixture.h"

namespace {

class RecentTest : public TambloTest {
  protected:
    // The items of the submenu as the File menu shows them when it opens.
    QStringList MenuItems() {
        emit form->File1->aboutToShow();
        QStringList items;
        for (const QAction* item : form->Recent1->actions()) items << item->text();
        return items;
    }
    void Open(const QString& path) {
        ui.fileAnswers.push_back(path);
        form->Open1->trigger();
    }
    void ChooseRecent(int index) {
        emit form->File1->aboutToShow();
        form->Recent1->actions().at(index)->trigger();
    }
    QString Item(int number, const QString& path) {
        return QStringLiteral("&%1 %2").arg(number).arg(path);
    }
};

TEST_F(RecentTest, OpenedAndSavedFilesComeFirstAndOnlyEightAreKept) {
    TWindowParts& f = Start();
    QStringList paths;
    for (int i = 0; i < 10; ++i) paths << Write(QStringLiteral("m%1.mac").arg(i), "x");
    for (const QString& path : paths) Open(path);
    Open(paths[5]);  // again: moved up, not listed twice
    ui.fileAnswers.push_back(Path("saved.mac"));
    f.SaveAs1->trigger();

    const QStringList expected{Path("saved.mac"), paths[5], paths[9], paths[8],
                               paths[7],          paths[6], paths[4], paths[3]};
    EXPECT_EQ(f.window.RecentFiles(), expected);
    const QStringList items = MenuItems();
    ASSERT_EQ(items.size(), 8);
    EXPECT_EQ(items[0], Item(1, Path("saved.mac")));
    EXPECT_EQ(items[7], Item(8, paths[3]));

    ASSERT_TRUE(Close());
    Start();
    EXPECT_EQ(window->RecentFiles(), expected);  // the next run has them
}

TEST_F(RecentTest, FilesThatAreGoneAreDroppedWhenTheMenuOpens) {
    SetSetting("recent/file1", Write("a.mac", "a"));
    SetSetting("recent/file2", Write("b.mac", "b"));
    SetSetting("recent/file3", Write("c&d.mac", "c"));
    TWindowParts& f = Start();
    EXPECT_TRUE(files.probed.empty());  // start-up looks at no file it does not open
    QFile::remove(Path("b.mac"));
    EXPECT_EQ(MenuItems(), (QStringList{Item(1, Path("a.mac")), Item(2, Path("c&&d.mac"))}));

    QFile::remove(Path("a.mac"));
    QFile::remove(Path("c&d.mac"));
    EXPECT_TRUE(MenuItems().isEmpty());
    EXPECT_FALSE(f.Recent1->menuAction()->isEnabled());
}

TEST_F(RecentTest, ARecentFileOpensAfterTheQuestionAboutTheChangedMacro) {
    const QString path = Write("recent.mac", "from the list\r\n");
    SetSetting("recent/file1", path);
    TWindowParts& f = Start();
    QTest::keyClicks(f.MacMemo, "typed");

    ui.answers = {TAnswer::Cancel};
    ChooseRecent(0);
    EXPECT_EQ(PaneText(*f.MacMemo), "typed");

    ui.answers = {TAnswer::No};
    ChooseRecent(0);
    ASSERT_EQ(ui.questions.size(), 2u);
    EXPECT_EQ(ui.questions[1].text, "Document has changed: save changes?");
    EXPECT_EQ(PaneText(*f.MacMemo), "from the list\n");
    EXPECT_EQ(f.State().MacFileName, path);
    EXPECT_FALSE(f.State().MacModified);
    EXPECT_EQ(Setting("fnmac").toString(), path);
}

TEST_F(RecentTest, AGroupWithAValueThatIsNoFileNameIsSkippedWhole) {
    SetSetting("recent/file1", Write("listed.mac", "x"));
    SetSetting("recent/file2", QStringList{"not", "a name"});
    SetSetting("fnmac", Write("last.mac", "last"));
    TWindowParts& f = Start(std::nullopt);
    EXPECT_EQ(f.State().MacFileName, Path("last.mac"));                // the other groups still run
    EXPECT_EQ(f.window.RecentFiles(), QStringList{Path("last.mac")});  // what start-up opened
    EXPECT_EQ(Setting("recent/file1").toString(), Path("last.mac"));
    EXPECT_EQ(Setting("recent/file2").toString(), "");  // the end of the list
}

}  // namespace
