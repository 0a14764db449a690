// The IDE window headless, over the real package, played as a user plays it: File > New...,
// the expert, the chooser; the project a run makes shown in the tree and the panes; Save All;
// and the question on the way out.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <deque>
#include <filesystem>

#include "expert/Quorvex_demo.h"
#include "host/window/following_ui.h"
#include "host/window/form_view.h"
#include "host/window/ide_window.h"
#include "host/window/new_items_dialog.h"
#include "host/window/window_prompts.h"
#include "platform/classlib/streams.h"
#include "platform/ui/scripted_ui.h"
#include "support/modal.h"
#include "support/process.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing_support::WhenModal;

// The window's own questions, answered from a queue (Cancel when it runs dry) and recorded.
class TScriptedPrompts : public TWindowPrompts {
  public:
    TSaveAnswer AskSaveChanges(QWidget*, const QString& text, bool offerDiscard) override {
        Questions.push_back({text, offerDiscard});
        if (SaveAnswers.empty()) return TSaveAnswer::Cancel;
        const TSaveAnswer answer = SaveAnswers.front();
        SaveAnswers.pop_front();
        return answer;
    }
    std::optional<QString> ChooseProject(QWidget*, const QString&) override { return Project; }
    void ShowError(QWidget*, const QString& text) override { Errors << text; }
    void ShowAbout(QWidget*, const QString& title, const QString& text) override {
        Abouts << title + u'\n' + text;
    }

    struct TQuestion {
        QString Text;
        bool OfferedDiscard;
    };
    std::vector<TQuestion> Questions;
    std::deque<TSaveAnswer> SaveAnswers;
    std::optional<QString> Project;
    QStringList Errors;
    QStringList Abouts;
};

// Every top-level item's text and those below it, indented two spaces a level.
QStringList TreeLines(const QTreeWidget& tree) {
    QStringList lines;
    std::function<void(const QTreeWidgetItem*, int)> walk = [&](const QTreeWidgetItem* item,
                                                                int depth) {
        lines << QString(depth * 2, u' ') + item->text(0);
        for (int i = 0; i < item->childCount(); ++i) walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i) walk(tree.topLevelItem(i), 0);
    return lines;
}

QTreeWidgetItem* FindItem(const QTreeWidget& tree, const QString& text) {
    const QList<QTreeWidgetItem*> found =
        tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

class IdeWindowTest : public ::testing::Test {
  protected:
    IdeWindowTest() {
        Experts.LoadPackage(PACKAGE_PATH);
        Following.BeforeModal = [this] {
            if (Window) Window->RefreshView();
        };
    }

    void Open() {
        Window = std::make_unique<TIdeWindow>(Ide, Experts, Prompts);
        Window->show();
        Activate();
    }

    // The window back in front, as a user's click brings it once a dialog has gone.
    void Activate() {
        Window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    }

    // File > New... by its shortcut, the expert picked by a double click on its icon, macro
    // typed into the chooser and ZedoDir pressed.
    void RunFromFileNew(const QString& macro) {
        const auto picked = WhenModal<TNewItemsDialog>([](TNewItemsDialog& dialog) {
            QListWidget& items = *dialog.Items();
            const QList<QListWidgetItem*> quorvex = items.findItems("Quorvex", Qt::MatchExactly);
            if (quorvex.size() != 1) {
                ADD_FAILURE() << "no Quorvex among the new items";
                dialog.reject();
                return;
            }
            items.doItemsLayout();
            const QPoint at = items.visualItemRect(quorvex.front()).center();
            // As a user's double click arrives: a click, then the second press.
            QTest::mouseClick(items.viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(items.viewport(), Qt::LeftButton, {}, at);
            if (dialog.isVisible()) {
                ADD_FAILURE() << "a double click on Quorvex left the dialog open";
                dialog.reject();
            }
        });
        const auto chosen = WhenModal<TQuorvexDemo>([macro](TQuorvexDemo& chooser) {
            chooser.cbCustom->lineEdit()->selectAll();
            QTest::keyClicks(chooser.cbCustom->lineEdit(), macro);
            QTest::mouseClick(chooser.btnRun, Qt::LeftButton);
        });
        Activate();
        QTest::keyClick(Window.get(), Qt::Key_N, Qt::ControlModifier);
        EXPECT_TRUE(*picked) << "no new-items dialog";
        EXPECT_TRUE(*chosen) << "no chooser";
    }

    bool Saved(const std::string& name) const {
        return std::filesystem::exists(Dir.Path() + "/" + name);
    }

    testing_support::TempDir Dir;
    os::TFailingFileSystem Files{os::DiskFileSystem()};
    ide::TIde Ide{Dir.Path(), Files};
    ui::TScriptedUserInterface UI;
    TFollowingUserInterface Following{UI};
    ide::TLibraryExperts Experts{{&Ide, &Following, &Files}};
    TScriptedPrompts Prompts;
    std::unique_ptr<TIdeWindow> Window;
};

TEST_F(IdeWindowTest, FileNewQuorvexBuiltInZedoDirShowsTheWelcomeBox) {
    Open();
    RunFromFileNew(QStringLiteral("*BuiltIn"));
    ASSERT_EQ(UI.Boxes.size(), 1u);
    EXPECT_EQ(UI.Boxes[0].Caption, "Welcome to Quorvex!");
    EXPECT_THAT(UI.Boxes[0].Text, HasSubstr("Just to show that it's working!"));
    EXPECT_TRUE(Prompts.Errors.isEmpty());
}

TEST_F(IdeWindowTest, TheNewItemsDialogListsTheExpertWithItsGlyphAndComment) {
    Open();
    TNewItemsDialog dialog(Window.get(), Experts.Experts());
    ASSERT_EQ(dialog.Items()->count(), 1);
    EXPECT_EQ(dialog.Items()->item(0)->text(), "Quorvex");
    EXPECT_FALSE(dialog.Items()->item(0)->icon().isNull());
    EXPECT_EQ(dialog.Items()->item(0)->icon().pixmap(32, 32).size(), QSize(32, 32));
    EXPECT_EQ(dialog.Items()->item(0)->toolTip(), "For making file-new experts");
    EXPECT_NE(dialog.findChild<QLabel*>(), nullptr);
}

TEST_F(IdeWindowTest, ASampleMakesAProjectTheWindowShowsAndSavesOnlyWhenTold) {
    Open();
    RunFromFileNew(QStringLiteral(SAMPLES_DIR "/application.mac"));
    EXPECT_TRUE(UI.Errors().empty()) << UI.Errors().front();

    // The tree: the project, its units, their headers and forms with their properties.
    const QStringList lines = TreeLines(*Window->ProjectTree);
    EXPECT_EQ(lines.mid(0, 5), QStringList({"Project Demo", "  Demo.cpp", "  Demo.bpr",
                                            "  Main.cpp", "    Main.h"}));
    EXPECT_THAT(lines, Contains("    MainForm: TMainForm"));
    EXPECT_THAT(lines, Contains("      Caption = 'MainForm'"));
    EXPECT_THAT(lines, Contains("    AboutBox: TAboutBox"));

    // A unit: its source and header, read only.
    Window->ProjectTree->setCurrentItem(FindItem(*Window->ProjectTree, "Main.cpp"));
    EXPECT_THAT(Window->SourcePane->toPlainText().toStdString(), HasSubstr("TMainForm *MainForm;"));
    EXPECT_THAT(Window->HeaderPane->toPlainText().toStdString(),
                HasSubstr("class TMainForm : public TForm"));
    EXPECT_TRUE(Window->SourcePane->isReadOnly());
    // Its form, drawn.
    Window->ProjectTree->setCurrentItem(FindItem(*Window->ProjectTree, "MainForm: TMainForm"));
    EXPECT_EQ(Window->Panes->tabText(Window->Panes->currentIndex()), "Form");
    ASSERT_NE(Window->FormPane->ComponentWidget("MainForm"), nullptr);
    EXPECT_EQ(Window->FormPane->ComponentWidget("MainForm")->findChild<QLabel*>("caption")->text(),
              "MainForm");

    // Nothing is on disk yet, and the title says so.
    EXPECT_FALSE(Saved("Demo.cpp"));
    EXPECT_TRUE(Window->windowTitle().endsWith(u'*')) << Window->windowTitle().toStdString();

    // Leaving asks; Cancel keeps the window and writes nothing.
    Window->ExitAction->trigger();
    ASSERT_EQ(Prompts.Questions.size(), 1u);
    EXPECT_TRUE(Prompts.Questions[0].OfferedDiscard);
    EXPECT_THAT(Prompts.Questions[0].Text.toStdString(), HasSubstr("Demo"));
    EXPECT_TRUE(Window->isVisible());
    EXPECT_FALSE(Saved("Demo.cpp"));

    // Save All writes every file; then leaving asks nothing.
    Activate();
    QTest::keyClick(Window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    for (const char* file : {"Demo.cpp", "Demo.bpr", "Main.cpp", "Main.h", "Main.dfm", "About.cpp",
                             "About.h", "About.dfm", "Demo.qvproj"}) {
        EXPECT_TRUE(Saved(file)) << file;
    }
    EXPECT_FALSE(Window->windowTitle().endsWith(u'*'));
    Window->ExitAction->trigger();
    EXPECT_EQ(Prompts.Questions.size(), 1u);
    EXPECT_FALSE(Window->isVisible());
}

TEST_F(IdeWindowTest, AComponentPickedInTheTreeIsBroughtInSightOnItsPage) {
    Open();
    RunFromFileNew(QStringLiteral(SAMPLES_DIR "/gallery.mac"));
    EXPECT_TRUE(UI.Errors().empty()) << UI.Errors().front();
    const auto shownPage = [this] {
        auto* pages = dynamic_cast<QTabWidget*>(Window->FormPane->ComponentWidget("Pages"));
        return pages ? pages->tabText(pages->currentIndex()) : QString();
    };
    Window->ProjectTree->setCurrentItem(FindItem(*Window->ProjectTree, "imLogo: TImage"));
    EXPECT_EQ(Window->Panes->tabText(Window->Panes->currentIndex()), "Form");
    EXPECT_EQ(shownPage(), "Picture");
    // A timer's tile is drawn in ink, though the form was drawn on a page not yet shown.
    auto* timer = dynamic_cast<QLabel*>(Window->FormPane->ComponentWidget("tmTick"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->pixmap().toImage().pixelColor(0, 0),
              timer->palette().color(QPalette::Active, QPalette::ButtonText));
    // A property of a component on the other page turns to that page.
    Window->ProjectTree->setCurrentItem(
        FindItem(*Window->ProjectTree, "Caption = 'On the second page'"));
    EXPECT_EQ(shownPage(), "Notes");
}

TEST_F(IdeWindowTest, TheDesignerFollowsTheTreeMovesWhatIsPickedSavesItAndUndoes) {
    Open();
    RunFromFileNew(QStringLiteral(SAMPLES_DIR "/gallery.mac"));
    Window->ProjectTree->setCurrentItem(FindItem(*Window->ProjectTree, "btnOk: TButton"));
    EXPECT_EQ(Window->FormPane->Selected(), "btnOk");
    // A click in the form picks the component in the tree.
    QWidget* help = Window->FormPane->ComponentWidget("btnHelp");
    ASSERT_NE(help, nullptr);
    QTest::mouseClick(help, Qt::LeftButton, {}, help->rect().center());
    ASSERT_NE(Window->ProjectTree->currentItem(), nullptr);
    EXPECT_EQ(Window->ProjectTree->currentItem()->text(0), "btnHelp: TButton");

    QTest::keyClick(Window->FormPane, Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return TreeLines(*Window->ProjectTree).contains("          Left = 393"); }));
    EXPECT_EQ(Window->FormPane->Selected(), "btnHelp");
    Activate();
    QTest::keyClick(Window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_THAT(classlib::ReadWholeFile(Dir.Path() + "/Main.dfm"),
                HasSubstr("      Enabled = False\r\n      Height = 25\r\n      Left = 393\r\n"));
    EXPECT_FALSE(Window->windowTitle().endsWith(u'*'));

    ASSERT_TRUE(Window->UndoAction->isEnabled());
    QTest::keyClick(Window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_THAT(TreeLines(*Window->ProjectTree), Contains("          Left = 392"));
    EXPECT_TRUE(Window->windowTitle().endsWith(u'*'));
    EXPECT_TRUE(Window->RedoAction->isEnabled());
}

TEST_F(IdeWindowTest, EveryWayOutAsksAndSaveThatFailsKeepsTheWindow) {
    Open();
    RunFromFileNew(QStringLiteral(SAMPLES_DIR "/console.mac"));
    ASSERT_TRUE(Ide.Project());

    // The close box asks too; a save that fails names the file and the window stays.
    Prompts.SaveAnswers = {TSaveAnswer::Save};
    Files.FailWrite(1, true);
    EXPECT_FALSE(Window->close());
    ASSERT_EQ(Prompts.Errors.size(), 1);
    EXPECT_THAT(Prompts.Errors[0].toStdString(), HasSubstr(Dir.Path()));
    EXPECT_TRUE(Window->isVisible());

    // Discard goes without writing anything.
    Prompts.SaveAnswers = {TSaveAnswer::Discard};
    EXPECT_TRUE(Window->close());
    EXPECT_EQ(Prompts.Questions.size(), 2u);
    EXPECT_FALSE(Saved("Hello.cpp"));
}

TEST_F(IdeWindowTest, TheViewFollowsTheRunAndShowsComponentsAsPlaced) {
    Open();
    // Each box a run shows finds the window up to date with what the run made so far.
    const std::string macro = Dir.Write("progress.mac",
                                        "%%ifdefS xScript\r\n"
                                        "--CreateProject=Progress.cpp,,bProject+,cpApplication\r\n"
                                        "--MessageBox=made,Progress,MB_OK\r\n"
                                        "%%endifS\r\n");
    QStringList shownBehindTheBox;
    const auto watcher = WhenModal<TQuorvexDemo>([&macro](TQuorvexDemo& chooser) {
        chooser.cbCustom->lineEdit()->selectAll();
        QTest::keyClicks(chooser.cbCustom->lineEdit(), QString::fromStdString(macro));
        QTest::mouseClick(chooser.btnRun, Qt::LeftButton);
    });
    Following.BeforeModal = [&] {
        Window->RefreshView();
        shownBehindTheBox = TreeLines(*Window->ProjectTree);
    };
    const auto picked = WhenModal<TNewItemsDialog>([](TNewItemsDialog& d) { d.accept(); });
    Window->NewAction->trigger();
    ASSERT_TRUE(*picked && *watcher);
    EXPECT_THAT(shownBehindTheBox, Contains("Project Progress"));

    // A form's components, as the designer holds them, nest in the tree and show drawn.
    RunFromFileNew(QStringLiteral(SAMPLES_DIR "/application.mac"));
    ASSERT_TRUE(Ide.Project());
    auto& root = *Ide.Project()->Units.front()->Form->Root;
    auto button = std::make_shared<ide::TDesignComponent>();
    button->ClassName = "TButton";
    button->Name = "btnGo";
    button->Properties = {{"Left", ide::TFormValue::OfInteger(16)},
                          {"Caption", ide::TFormValue::OfString("Go")}};
    root.Children.push_back(button);
    Window->RefreshView();
    EXPECT_THAT(TreeLines(*Window->ProjectTree), Contains("      btnGo: TButton"));
    EXPECT_THAT(TreeLines(*Window->ProjectTree), Contains("        Caption = 'Go'"));
    Window->ProjectTree->setCurrentItem(FindItem(*Window->ProjectTree, "btnGo: TButton"));
    auto* drawn = dynamic_cast<QPushButton*>(Window->FormPane->ComponentWidget("btnGo"));
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->text(), "Go");
    EXPECT_EQ(drawn->x(), 16);
    Prompts.SaveAnswers = {TSaveAnswer::Discard};
}

TEST_F(IdeWindowTest, CloseAndOpenProjectAndTheAboutBox) {
    Open();
    RunFromFileNew(QStringLiteral(SAMPLES_DIR "/console.mac"));
    ASSERT_TRUE(Ide.Project());
    const std::string project = Ide.GetProjectName();

    // Closing a project with changes asks; Save writes it and closes it.
    Prompts.SaveAnswers = {TSaveAnswer::Save};
    Window->CloseProjectAction->trigger();
    EXPECT_FALSE(Prompts.Questions.back().OfferedDiscard);
    EXPECT_EQ(Ide.Project(), nullptr);
    EXPECT_TRUE(Saved("Hello.qvproj"));
    EXPECT_EQ(Window->ProjectTree->topLevelItemCount(), 0);
    EXPECT_FALSE(Window->CloseProjectAction->isEnabled());

    Prompts.Project = QString::fromStdString(Dir.Path() + "/Hello.qvproj");
    Window->OpenProjectAction->trigger();
    EXPECT_EQ(Ide.GetProjectName(), project);
    EXPECT_EQ(TreeLines(*Window->ProjectTree).front(), "Project Hello");

    Prompts.Project = QString::fromStdString(Dir.Path() + "/nothing.qvproj");
    Window->OpenProjectAction->trigger();
    ASSERT_EQ(Prompts.Errors.size(), 1);
    EXPECT_THAT(Prompts.Errors[0].toStdString(), HasSubstr("nothing.qvproj"));

    Window->AboutAction->trigger();
    ASSERT_EQ(Prompts.Abouts.size(), 1);
    EXPECT_THAT(Prompts.Abouts[0].toStdString(), HasSubstr("Quorvex " PROJECT_VERSION "\n"));
}

TEST_F(IdeWindowTest, TheLayoutIsRememberedForNextTime) {
    Open();
    Window->setGeometry(40, 50, 700, 500);
    ASSERT_TRUE(Window->close());
    Open();
    EXPECT_EQ(Window->geometry(), QRect(40, 50, 700, 500));
}

}  // namespace
