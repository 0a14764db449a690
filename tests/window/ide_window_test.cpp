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
#include <QToolBar>
#include <QTreeWidget>
#include <deque>
#include <filesystem>

#include "expert/Quorvex_demo.h"
#include "host/window/following_ui.h"
#include "host/window/form_view.h"
#include "host/window/ide_window.h"
#include "host/window/new_items_dialog.h"
#include "host/window/property_pane.h"
#include "host/window/window_prompts.h"
#include "platform/classlib/streams.h"
#include "platform/ide/package_entry.h"
#include "platform/ide/picture_data.h"
#include "platform/ide/project_files.h"
#include "platform/os/disk_file_system.h"
#include "platform/os/failing_file_system.h"
#include "platform/os/loaded_library.h"
#include "platform/ui/scripted_ui.h"
#include "support/modal.h"
#include "support/process.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using testing_support::WhenModal;

// The window's own questions, answered from a queue (Cancel when it runs dry) and recorded.
class TScriptedPrompts : public TWindowPrompts {
  public:
    // The question is recorded before the queue is looked at, so one that falls through to Cancel
    // still counts in Questions. Each call takes one answer from the front: a test that expects
    // two questions with real answers must queue two, or set SaveAnswers again between them.
    // Assigning a new list also drops whatever was left of the old one.
    TSaveAnswer AskSaveChanges(QWidget*, const QString& text, bool offerDiscard) override {
        Questions.push_back({text, offerDiscard});
        if (SaveAnswers.empty()) return TSaveAnswer::Cancel;
        const TSaveAnswer answer = SaveAnswers.front();
        SaveAnswers.pop_front();
        return answer;
    }
    // Project, like the other preset choices below, is not used up by a call: the same value is
    // handed out until the test changes it. An empty optional stands for the user cancelling the
    // dialog, which is what a test gets if it sets nothing.
    std::optional<QString> ChooseProject(QWidget*, const QString&) override { return Project; }
    void ShowError(QWidget*, const QString& text) override { Errors << text; }
    // Title and text are kept as one string with a line feed between them, so a test can match the
    // end of the title by including the line feed in what it looks for.
    void ShowAbout(QWidget*, const QString& title, const QString& text) override {
        Abouts << title + u'\n' + text;
    }
    std::optional<QColor> ChooseColor(QWidget*, const QColor&) override { return Color; }
    std::optional<QString> ChoosePicture(QWidget*) override { return Picture; }
    std::optional<QString> ChooseFolder(QWidget*, const QString&, const QString&) override {
        return Folder;
    }
    // Unlike the save answers this one stays in force, so a test that goes through several
    // conflicts sets ConflictAnswer before each one that should end differently.
    TConflictAnswer AskConflict(QWidget*, const QString& text) override {
        Conflicts << text;
        return ConflictAnswer;
    }
    // The suggested name is noted even when MacroFile is empty and the choice counts as cancelled,
    // so what the window proposes can be checked apart from what the test chooses.
    std::optional<QString> ChooseMacroFile(QWidget*, const QString& suggested) override {
        SuggestedMacros << suggested;
        return MacroFile;
    }
    // LinesShown gets the text the window handed to the dialog, and Lines is what comes back as
    // the edited text. An empty Lines means the dialog was cancelled, which differs from a text
    // holding no lines.
    std::optional<QString> EditLines(QWidget*, const QString&, const QString& lines) override {
        LinesShown << lines;
        return Lines;
    }

    // One save question as the window put it: its wording, and whether throwing the changes away
    // was among the choices.
    struct TQuestion {
        QString Text;
        bool OfferedDiscard;
    };
    // Nothing clears this between steps, so the sizes the tests compare are totals since the test
    // began. An unchanged size after an action is how a test shows that no question was asked.
    std::vector<TQuestion> Questions;
    std::deque<TSaveAnswer> SaveAnswers;
    std::optional<QString> Project;
    QStringList Errors;
    QStringList Abouts;
    QStringList LinesShown;
    QStringList SuggestedMacros;
    QStringList Conflicts;
    std::optional<QString> Folder;
    std::optional<QColor> Color;
    std::optional<QString> Picture;
    TConflictAnswer ConflictAnswer = TConflictAnswer::Cancel;
    std::optional<QString> MacroFile;
    std::optional<QString> Lines;
};

// Every top-level item's text and those below it, indented two spaces a level.
QStringList TreeLines(const QTreeWidget& tree) {
    QStringList lines;
    // The walk is held in a std::function because a lambda cannot call itself by name. It goes
    // depth first with parents before children, so the lines come in the order the tree shows when
    // fully opened. An item at depth 3, such as a property of a form, gets six spaces in front.
    std::function<void(const QTreeWidgetItem*, int)> walk = [&](const QTreeWidgetItem* item,
                                                                int depth) {
        lines << QString(depth * 2, u' ') + item->text(0);
        for (int i = 0; i < item->childCount(); ++i) walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i) walk(tree.topLevelItem(i), 0);
    return lines;
}

// Searches the first column at all depths for the exact text, without the indentation TreeLines
// adds. Where several items carry the same text the first one found is returned, so a property
// line such as a caption must be unique in the sample to be picked reliably. Null when there is
// none, and passing that to setCurrentItem leaves no item current.
QTreeWidgetItem* FindItem(const QTreeWidget& tree, const QString& text) {
    const QList<QTreeWidgetItem*> found =
        tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

// Runs the real window, IDE and package together, and replaces only what needs a person or a
// broken disk. UI collects what the package shows, Prompts answers what the window itself asks,
// and Files can be told to fail a write. Paths are all under Dir, a temporary folder of the test's
// own.
class IdeWindowTest : public ::testing::Test {
  protected:
    // The hook brings the window up to date before a box of the package appears. It is set before
    // Open has made a window, and a test may drop the window later, so it checks for one each
    // time.
    IdeWindowTest() {
        Experts.LoadPackage(PACKAGE_PATH);
        Following.BeforeModal = [this] {
            if (Window) Window->RefreshView();
        };
    }

    // Can be called again for a second window over the same IDE. The new window is then built
    // before the assignment destroys the old one, so anything the new one should read from the old
    // must have been stored by then. Call Window.reset() first if the two must not overlap.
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
        // Both helpers are set up before the shortcut is pressed, because the dialogs are modal
        // and hold up the key press until they are gone. Each returns a flag, read at the end,
        // that tells whether its dialog was met at all.
        const auto picked = WhenModal<TNewItemsDialog>([](TNewItemsDialog& dialog) {
            QListWidget& items = *dialog.Items();
            const QList<QListWidgetItem*> quorvex = items.findItems("Quorvex", Qt::MatchExactly);
            // The dialog is rejected on failure as well as reported. Returning with it still open
            // would leave its modal loop running and the test hanging instead of failing.
            if (quorvex.size() != 1) {
                ADD_FAILURE() << "no Quorvex among the new items";
                dialog.reject();
                return;
            }
            // Forces the icons to be laid out now. The list may not have been painted yet, and
            // visualItemRect gives a usable place only once the items have one. The clicks then go
            // to the viewport, since the rectangle is in its coordinates and not in those of the
            // list.
            items.doItemsLayout();
            const QPoint at = items.visualItemRect(quorvex.front()).center();
            // As a user's double click arrives: a click, then the second press.
            QTest::mouseClick(items.viewport(), Qt::LeftButton, {}, at);
            // The dialog is expected to close within this call, so its being visible afterwards
            // means the double click did not pick the expert.
            QTest::mouseDClick(items.viewport(), Qt::LeftButton, {}, at);
            if (dialog.isVisible()) {
                ADD_FAILURE() << "a double click on Quorvex left the dialog open";
                dialog.reject();
            }
        });
        // The text already in the box is selected first so that typing replaces it; otherwise
        // macro would be added to whatever the chooser came up with. The name is captured by value
        // and so does not depend on the caller's string.
        const auto chosen = WhenModal<TQuorvexDemo>([macro](TQuorvexDemo& chooser) {
            chooser.cbCustom->lineEdit()->selectAll();
            QTest::keyClicks(chooser.cbCustom->lineEdit(), macro);
            QTest::mouseClick(chooser.btnRun, Qt::LeftButton);
        });
        // A shortcut is delivered only to the active window, and an earlier dialog may have taken
        // that role, so the window is brought back to the front before the keys are sent.
        Activate();
        QTest::keyClick(Window.get(), Qt::Key_N, Qt::ControlModifier);
        EXPECT_TRUE(*picked) << "no new-items dialog";
        EXPECT_TRUE(*chosen) << "no chooser";
    }

    // The name is relative to the test's folder and may lead into one below it, as
    // "other/Other.cpp" does.
    bool Saved(const std::string& name) const {
        return std::filesystem::exists(Dir.Path() + "/" + name);
    }

    // A project on disk, made by a sample as a user makes one, saved and closed again.
    void MakeSavedAndClosed(const QString& macro) {
        // Closing a changed project asks, and the queued Save makes the window write the files
        // before it lets go. The window stays open with no project in it. A failed ASSERT leaves
        // only this function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
        Open();
        RunFromFileNew(macro);
        Prompts.SaveAnswers = {TSaveAnswer::Save};
        Window->CloseProjectAction->trigger();
        ASSERT_EQ(Ide.Project(), nullptr);
    }

    // The order of these members matters. Each is built from ones above it: Ide needs Dir and
    // Files, Following needs UI, and Experts keeps pointers to Ide, Following and Files. They are
    // destroyed in reverse, so Window goes first, while the IDE, the experts and the prompts it
    // refers to still exist.
    testing_support::TempDir Dir;
    os::TFailingFileSystem Files{os::DiskFileSystem()};
    ide::TIde Ide{Dir.Path(), Files};
    ui::TScriptedUserInterface UI;
    // Stands between the package and UI: it calls BeforeModal and passes the request on, so UI
    // still records the box. Experts is given this one and not UI, or the window would not be
    // refreshed during a run.
    TFollowingUserInterface Following{UI};
    ide::TLibraryExperts Experts{{&Ide, &Following, &Files}};
    TScriptedPrompts Prompts;
    std::unique_ptr<TIdeWindow> Window;
};

TEST_F(IdeWindowTest, FileNewQuorvexBuiltInZedoDirShowsTheWelcomeBox) {
    Open();
    RunFromFileNew(QStringLiteral("*BuiltIn"));
    // An ASSERT, because the next lines index into the list. Boxes of the package land in UI while
    // the window's own errors land in Prompts, so both are checked to show that the run was quiet
    // on either side.
    ASSERT_EQ(UI.Boxes.size(), 1u);
    EXPECT_EQ(UI.Boxes[0].Caption, "Welcome to Quorvex!");
    EXPECT_THAT(UI.Boxes[0].Text, HasSubstr("Just to show that it's working!"));
    EXPECT_TRUE(Prompts.Errors.isEmpty());
}

TEST_F(IdeWindowTest, TheNewItemsDialogListsTheExpertWithItsGlyphAndComment) {
    Open();
    // Built directly and never executed, so no modal loop starts and the items can be read in
    // plain sequence without a helper waiting for the dialog.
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
    // The message after the check is evaluated only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(UI.Errors().empty()) << UI.Errors().front();

    // The tree: the project, its units, their headers and forms with their properties.
    const QStringList lines = TreeLines(*Window->ProjectTree);
    // Only the first five lines are compared in order: the project at depth 0, its files and first
    // unit at depth 1, the unit's header at depth 2. The checks after it ask only that a line
    // occurs somewhere, with the right indentation.
    EXPECT_EQ(lines.mid(0, 5), QStringList({"Project Demo", "  Demo.cpp", "  Demo.bpr",
                                            "  Main.cpp", "    Main.h"}));
    EXPECT_THAT(lines, Contains("    MainForm: TMainForm"));
    EXPECT_THAT(lines, Contains("      Caption = 'MainForm'"));
    EXPECT_THAT(lines, Contains("    AboutBox: TAboutBox"));

    // A unit: its source and header.
    Window->ProjectTree->setCurrentItem(FindItem(*Window->ProjectTree, "Main.cpp"));
    EXPECT_THAT(Window->SourcePane->toPlainText().toStdString(), HasSubstr("TMainForm *MainForm;"));
    EXPECT_THAT(Window->HeaderPane->toPlainText().toStdString(),
                HasSubstr("class TMainForm : public TForm"));
    EXPECT_FALSE(Window->SourcePane->isReadOnly());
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
    // No answer was queued, so the prompts gave Cancel. This total of one is also the base for the
    // last check of the test, where leaving after a save must not add a second question.
    ASSERT_EQ(Prompts.Questions.size(), 1u);
    EXPECT_TRUE(Prompts.Questions[0].OfferedDiscard);
    EXPECT_THAT(Prompts.Questions[0].Text.toStdString(), HasSubstr("Demo"));
    EXPECT_TRUE(Window->isVisible());
    EXPECT_FALSE(Saved("Demo.cpp"));

    // Save All writes every file; then leaving asks nothing.
    Activate();
    // Save All works without a question or a file dialog, since the names came from the macro.
    // Nine files result: the project's own three and three for each of the two units.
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
    // Looks the page control up afresh on each call, as a redraw replaces the widgets and an old
    // pointer could dangle. It gives an empty string when there is no such widget, so a missing
    // page control fails the comparison instead of crashing.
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
    // The colour group is named explicitly so that the comparison does not depend on whether the
    // widget is active or enabled at this moment. It rests on the tile's drawing putting ink in
    // its top left pixel; a drawing with an empty corner would need another point.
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

    // One arrow press moves the component by one pixel, from 392 to 393. The tree is redrawn only
    // after control returns to the event loop, hence the wait. Ten spaces mean depth 5: project,
    // unit, form, the panel that holds the button, the button, and then its property.
    QTest::keyClick(Window->FormPane, Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return TreeLines(*Window->ProjectTree).contains("          Left = 393"); }));
    EXPECT_EQ(Window->FormPane->Selected(), "btnHelp");
    Activate();
    QTest::keyClick(Window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    // Checks three neighbouring lines as one string, which fixes their order, their six spaces of
    // indentation and the carriage returns. The moved Left is in the file and the untouched
    // properties around it are kept.
    EXPECT_THAT(classlib::ReadWholeFile(Dir.Path() + "/Main.dfm"),
                HasSubstr("      Enabled = False\r\n      Height = 25\r\n      Left = 393\r\n"));
    EXPECT_FALSE(Window->windowTitle().endsWith(u'*'));

    // Saving does not end the history: the move can still be undone. Undoing it afterwards makes
    // the form differ from the file again, so the mark for unsaved changes returns to the title.
    ASSERT_TRUE(Window->UndoAction->isEnabled());
    QTest::keyClick(Window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_THAT(TreeLines(*Window->ProjectTree), Contains("          Left = 392"));
    EXPECT_TRUE(Window->windowTitle().endsWith(u'*'));
    EXPECT_TRUE(Window->RedoAction->isEnabled());
}

TEST_F(IdeWindowTest, ThePropertyPaneEditsThroughThePropertyEditorsAndRefusesWhatTheyRefuse) {
    Open();
    RunFromFileNew(QStringLiteral(SAMPLES_DIR "/gallery.mac"));
    Window->ProjectTree->setCurrentItem(FindItem(*Window->ProjectTree, "btnHelp: TButton"));
    TPropertyPane& pane = *Window->Properties;
    // Listed as the class lists them, with the values as the editors give them.
    ASSERT_GT(pane.topLevelItemCount(), 3);
    EXPECT_EQ(pane.topLevelItem(0)->text(0), "Align");
    ASSERT_NE(pane.Item("Caption"), nullptr);
    EXPECT_EQ(pane.Item("Caption")->text(1), "&Help");
    // The second column carries the values an editor offers for choosing, as a string list under
    // the role after Qt::UserRole.
    EXPECT_TRUE(pane.Item("Align")->data(1, Qt::UserRole + 1).toStringList().contains("alClient"));
    // Setting the text of the second column does what closing the inline editor does. The pane
    // then draws its items anew, and the wait ends when the path leads to a different item, so
    // item must not be used after that. This holds for a refused value too. Parts of a property
    // are reached with dots, as in "Font.Style.fsBold".
    const auto edit = [&](const char* path, const char* text) {
        QTreeWidgetItem* item = Window->Properties->Item(path);
        ASSERT_NE(item, nullptr) << path;
        item->setText(1, text);  // as the user's edit ends
        ASSERT_TRUE(QTest::qWaitFor([&] { return Window->Properties->Item(path) != item; }))
            << "not drawn again: " << path;
    };

    edit("Caption", "&Aid");
    EXPECT_THAT(TreeLines(*Window->ProjectTree), Contains("          Caption = '&Aid'"));
    EXPECT_EQ(pane.Item("Caption")->text(1), "&Aid");
    edit("Font.Style.fsBold", "True");
    EXPECT_THAT(TreeLines(*Window->ProjectTree), Contains("          Font.Style = [fsBold]"));
    // A value the editor refuses: its message, and the value kept.
    edit("Width", "abc");
    // The refusal is told through the window's prompts with the editor's own message. The pane is
    // still redrawn, which puts the old value 75 back in place of the typed text.
    ASSERT_EQ(Prompts.Errors.size(), 1);
    EXPECT_EQ(Prompts.Errors[0], "'abc' is not a valid integer value");
    EXPECT_EQ(Window->Properties->Item("Width")->text(1), "75");
    // Each edit is a step of the designer's history.
    Activate();
    QTest::keyClick(Window.get(), Qt::Key_Z, Qt::ControlModifier);
    // Three edits were tried but the refused width left no step in the history, so a single undo
    // takes back the font style, and the caption edited before it stays.
    EXPECT_THAT(TreeLines(*Window->ProjectTree), Not(Contains("          Font.Style = [fsBold]")));
    EXPECT_THAT(TreeLines(*Window->ProjectTree), Contains("          Caption = '&Aid'"));
    Activate();
    QTest::keyClick(Window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    const std::string saved = classlib::ReadWholeFile(Dir.Path() + "/Main.dfm");
    // The caption is in the file, and the style that was taken back is not.
    const std::size_t help = saved.find("    object btnHelp: TButton\r\n");
    ASSERT_NE(help, std::string::npos);
    // Cuts out the lines from the button's heading to its own "end", searching for the end from
    // the heading onwards. Without this, a font style or caption of another component in the file
    // could decide the two checks.
    const std::string block = saved.substr(help, saved.find("    end\r\n", help) - help);
    EXPECT_THAT(block, HasSubstr("      Caption = '&Aid'\r\n"));
    EXPECT_THAT(block, Not(HasSubstr("Font.Style")));

    // A double click on an empty event names its handler and writes it into the unit.
    QTreeWidgetItem* onClick = Window->Properties->Item("OnClick");
    ASSERT_NE(onClick, nullptr);
    // The signal is emitted directly, which spares scrolling the item into view and working out
    // where to click. The pane is expected to react to the signal just as it would to the mouse.
    emit Window->Properties->itemDoubleClicked(onClick, 1);
    ASSERT_TRUE(QTest::qWaitFor([this] {
        return Window->SourcePane->toPlainText().contains(
            "TGallery::btnHelpClick(TObject *Sender)");
    }));
    // Besides adding the handler, the double click must bring the source to the front with text
    // selected there, so the user can see where the new code is.
    EXPECT_EQ(Window->Panes->currentIndex(), 0);  // the source, at the handler
    EXPECT_TRUE(Window->SourcePane->textCursor().hasSelection());
}

TEST_F(IdeWindowTest, APaletteClassPickedIsPlacedWhereTheFormIsClickedAndNamedAsAScriptWould) {
    Open();
    RunFromFileNew(QStringLiteral(SAMPLES_DIR "/gallery.mac"));
    Window->ProjectTree->setCurrentItem(FindItem(*Window->ProjectTree, "Gallery: TGallery"));
    // The palette's actions have the class names as their object names. The action is checked
    // while a class waits to be placed, and one click in the form uses it up: it must be unchecked
    // when the click returns, or the next click would place another component.
    const auto place = [this](const char* className, QWidget* on, QPoint at) {
        QAction* pick = Window->Palette->findChild<QAction*>(className);
        ASSERT_NE(pick, nullptr) << className;
        pick->trigger();
        QTest::mouseClick(on, Qt::LeftButton, {}, at);
        EXPECT_FALSE(pick->isChecked());
    };
    QWidget* client = Window->FormPane->ComponentWidget("Gallery")->findChild<QWidget*>("client");
    // The click lands at 43, 237, and both values go to the nearest multiple of 8: 43 is closer to
    // 40 than to 48, and 237 is closer to 240 than to 232.
    place("TButton", client, QPoint(43, 237));
    ASSERT_TRUE(QTest::qWaitFor([this] {
        return Window->ProjectTree->currentItem() &&
               Window->ProjectTree->currentItem()->text(0) == "Button1: TButton";
    }));
    EXPECT_EQ(Window->FormPane->Selected(), "Button1");
    EXPECT_EQ(Window->Properties->Item("Name")->text(1), "Button1");
    EXPECT_EQ(Window->Properties->Item("Left")->text(1), "40");  // on the grid
    EXPECT_EQ(Window->Properties->Item("Top")->text(1), "240");
    // Inside what can hold others.
    QWidget* group = Window->FormPane->ComponentWidget("gbShape");
    ASSERT_NE(group, nullptr);
    place("TCheckBox", group, QPoint(100, 30));
    ASSERT_TRUE(QTest::qWaitFor([this] {
        return Window->ProjectTree->currentItem() &&
               Window->ProjectTree->currentItem()->text(0) == "CheckBox1: TCheckBox";
    }));
    QWidget* box = Window->FormPane->ComponentWidget("CheckBox1");
    ASSERT_NE(box, nullptr);
    // The group box is looked up again and not taken from group, because placing the check box
    // drew the form anew and the earlier widget may be gone.
    EXPECT_EQ(box->parentWidget(), Window->FormPane->ComponentWidget("gbShape"));
    Activate();
    QTest::keyClick(Window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_THAT(classlib::ReadWholeFile(Dir.Path() + "/Main.dfm"),
                HasSubstr("    object CheckBox1: TCheckBox\r\n"));
    // The indentation shows the nesting: the button is a direct child of the form at two spaces,
    // while the check box inside the group box is at four.
    EXPECT_THAT(classlib::ReadWholeFile(Dir.Path() + "/Main.dfm"),
                HasSubstr("  object Button1: TButton\r\n    Height = 25\r\n    Left = 40\r\n"));
    // Undone like any step of the designer.
    QTest::keyClick(Window.get(), Qt::Key_Z, Qt::ControlModifier);
    // One undo removes the component placed last.
    EXPECT_EQ(Window->FormPane->ComponentWidget("CheckBox1"), nullptr);
}

TEST_F(IdeWindowTest, AFormSavedAsMacroMakesTheSameFormWhenItRuns) {
    Open();
    EXPECT_FALSE(Window->SaveAllAction->isEnabled());  // nothing open, nothing to save
    EXPECT_FALSE(Window->SaveFormMacroAction->isEnabled());
    RunFromFileNew(QStringLiteral(SAMPLES_DIR "/gallery.mac"));
    EXPECT_TRUE(Window->SaveAllAction->isEnabled());
    Window->ProjectTree->setCurrentItem(FindItem(*Window->ProjectTree, "Gallery: TGallery"));
    ASSERT_TRUE(Window->SaveFormMacroAction->isEnabled());
    const std::string macro = Dir.Path() + "/made/Gallery.mac";
    std::filesystem::create_directory(Dir.Path() + "/made");
    Prompts.MacroFile = QString::fromStdString(macro);
    Window->SaveFormMacroAction->trigger();
    // The suggestion comes from the unit, Main, while the test picks another name in a folder of
    // its own. The picture is then written beside the macro, named after the chosen file and the
    // component: Gallery and imLogo give Gallery.imLogo.ico.
    EXPECT_EQ(Prompts.SuggestedMacros, QStringList{"Main.mac"});
    ASSERT_TRUE(Prompts.Errors.isEmpty()) << Prompts.Errors.front().toStdString();
    EXPECT_TRUE(std::filesystem::exists(Dir.Path() + "/made/Gallery.imLogo.ico"));

    // Run in an IDE of its own, it makes the form the window holds.
    testing_support::TempDir again;
    // A separate IDE, folder and user interface keep this run apart from the window's project, so
    // the form found afterwards can only come from the macro.
    ide::TIde other(again.Path(), os::DiskFileSystem());
    ui::TScriptedUserInterface quiet;
    const ide::TPackageServices services{&other, &quiet, &os::DiskFileSystem()};
    const os::TLoadedLibrary package(PACKAGE_PATH);
    // The entry is found by name in the loaded library and cast to the type of the declared
    // function, so a change to the declaration changes this call with it. The pointer is usable
    // only while package is loaded.
    auto run = reinterpret_cast<decltype(&QuorvexRunMacro)>(package.Symbol(kQuorvexRunMacroEntry));
    const classlib::TStringList values;
    run(&services, macro.c_str(), &values);
    EXPECT_TRUE(quiet.Errors().empty()) << quiet.Errors().front();
    // The macro holds a form but no project, so its unit ends up among the loose modules. The
    // forms are compared as form text, which covers nested components and properties and gives a
    // readable difference on failure.
    ASSERT_EQ(other.LooseModules().size(), 1u);
    EXPECT_EQ(ide::WriteFormText(ide::FormObjectOf(*other.LooseModules().front()->Form)),
              ide::WriteFormText(ide::FormObjectOf(*Ide.Project()->Units.front()->Form)));
}

TEST_F(IdeWindowTest, ThePropertyPanePicksAColourInADialog) {
    Open();
    RunFromFileNew(QStringLiteral(SAMPLES_DIR "/gallery.mac"));
    Window->ProjectTree->setCurrentItem(FindItem(*Window->ProjectTree, "edTitle: TEdit"));
    QTreeWidgetItem* color = Window->Properties->Item("Color");
    ASSERT_NE(color, nullptr);
    // The form keeps colours with blue as the highest byte, so red 12, green 34 and blue 56 become
    // hexadecimal 563412, which the tree shows in decimal as 5649426.
    Prompts.Color = QColor(0x12, 0x34, 0x56);
    emit Window->Properties->itemDoubleClicked(color, 1);
    ASSERT_TRUE(QTest::qWaitFor([this] {
        return TreeLines(*Window->ProjectTree).contains("        Color = 5649426");  // $563412
    }));
}

TEST_F(IdeWindowTest, ThePropertyPaneLoadsAPictureFromAFileAndRefusesWhatIsNone) {
    Open();
    RunFromFileNew(QStringLiteral(SAMPLES_DIR "/gallery.mac"));
    Window->ProjectTree->setCurrentItem(FindItem(*Window->ProjectTree, "imLogo: TImage"));
    ASSERT_NE(Window->Properties->Item("Picture"), nullptr);
    // The package's picture, written out as a file and loaded back: the form holds its bytes.
    const auto form = Ide.Project()->Units.front()->Form;
    // The text of the property is kept for comparison at both ends of the test. It is more than
    // the picture file itself: ReadPictureData has to take it apart before the bare bytes can be
    // written as an icon.
    const std::string before = form->Find("imLogo")->FindProperty("Picture.Data")->Value.Text;
    const std::optional<ide::TPicture> held = ide::ReadPictureData(before);
    ASSERT_TRUE(held);
    const std::string icon = Dir.Write("logo.ico", held->Bytes);
    Prompts.Picture = QString::fromStdString(Dir.Write("words.ico", "no picture"));
    emit Window->Properties->itemDoubleClicked(Window->Properties->Item("Picture"), 1);
    // The error must name the file that was refused, and the picture held before must be
    // unchanged.
    ASSERT_EQ(Prompts.Errors.size(), 1);
    EXPECT_THAT(Prompts.Errors[0].toStdString(), HasSubstr("words.ico"));
    EXPECT_EQ(form->Find("imLogo")->FindProperty("Picture.Data")->Value.Text, before);
    // Replaces the held picture behind the window's back, so that the last comparison can succeed
    // only if the load brought the bytes back. The window has not been told of this, which is why
    // RefreshView follows.
    form->Find("imLogo")->Store("Picture.Data", ide::TFormValue::OfBinary(""),
                                ide::TFormValue::OfBinary(""));
    Window->RefreshView();
    Prompts.Picture = QString::fromStdString(icon);
    emit Window->Properties->itemDoubleClicked(Window->Properties->Item("Picture"), 1);
    ASSERT_NE(form->Find("imLogo")->FindProperty("Picture.Data"), nullptr);
    EXPECT_EQ(form->Find("imLogo")->FindProperty("Picture.Data")->Value.Text, before);
}

TEST_F(IdeWindowTest, ThePropertyPaneShowsAFormOfAProjectOpenedFromDisk) {
    // Goes through disk on purpose: the form shown below was read from its saved file and not left
    // over from the run of the macro.
    ASSERT_NO_FATAL_FAILURE(MakeSavedAndClosed(QStringLiteral(SAMPLES_DIR "/gallery.mac")));
    Prompts.Project = QString::fromStdString(Dir.Path() + "/Gallery.qvproj");
    Window->OpenProjectAction->trigger();
    Window->ProjectTree->setCurrentItem(FindItem(*Window->ProjectTree, "btnOk: TButton"));
    ASSERT_NE(Window->Properties->Item("Caption"), nullptr);
    EXPECT_EQ(Window->Properties->Item("Caption")->text(1), "OK");
}

TEST_F(IdeWindowTest, ThePropertyPaneEditsAListsLinesInADialog) {
    Open();
    RunFromFileNew(QStringLiteral(SAMPLES_DIR "/gallery.mac"));
    Window->ProjectTree->setCurrentItem(FindItem(*Window->ProjectTree, "mmNotes: TMemo"));
    QTreeWidgetItem* lines = Window->Properties->Item("Lines");
    ASSERT_NE(lines, nullptr);
    // The comma is there to show that the text is split at line feeds only: "one, two" must stay a
    // single entry of the list.
    Prompts.Lines = QStringLiteral("one, two\nthree");
    emit Window->Properties->itemDoubleClicked(lines, 1);
    // The dialog must have been offered the lines as they were, joined by a line feed, before the
    // new ones replace them.
    ASSERT_EQ(Prompts.LinesShown, QStringList{"first line\nsecond line"});
    ASSERT_TRUE(QTest::qWaitFor([this] {
        return TreeLines(*Window->ProjectTree)
            .contains("        Lines.Strings = ('one, two' 'three')");
    }));
}

TEST_F(IdeWindowTest, TheSourceIsEditedInItsPaneAndSavedWithItsLineEnds) {
    Open();
    RunFromFileNew(QStringLiteral(SAMPLES_DIR "/console.mac"));
    Window->ProjectTree->setCurrentItem(FindItem(*Window->ProjectTree, "Unit1.cpp"));
    Prompts.SaveAnswers = {TSaveAnswer::Save};
    Activate();
    QTest::keyClick(Window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    // What the first save wrote is kept as the base, so the last check can demand that the edit
    // added exactly one line and left the rest of the file alone.
    const std::string saved = classlib::ReadWholeFile(Dir.Path() + "/Unit1.cpp");
    EXPECT_FALSE(Window->windowTitle().endsWith(u'*'));

    Window->SourcePane->moveCursor(QTextCursor::Start);
    QTest::keyClicks(Window->SourcePane, "// edited");
    QTest::keyClick(Window->SourcePane, Qt::Key_Return);
    EXPECT_TRUE(Window->windowTitle().endsWith(u'*'));
    // Another item and back: the pane keeps what was typed, and its own undo.
    Window->ProjectTree->setCurrentItem(FindItem(*Window->ProjectTree, "Hello.cpp"));
    Window->ProjectTree->setCurrentItem(FindItem(*Window->ProjectTree, "Unit1.cpp"));
    EXPECT_TRUE(Window->SourcePane->toPlainText().startsWith("// edited\n"));
    QTest::keyClick(Window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    // The pane works with bare line feeds, while the file keeps a carriage return before each: the
    // typed "// edited" and Return come out as "// edited\r\n" in front of the unchanged text.
    EXPECT_EQ(classlib::ReadWholeFile(Dir.Path() + "/Unit1.cpp"), "// edited\r\n" + saved);
}

TEST_F(IdeWindowTest, AFileChangedOnDiskAsksToOverwriteOrReload) {
    Open();
    RunFromFileNew(QStringLiteral(SAMPLES_DIR "/console.mac"));
    Activate();
    QTest::keyClick(Window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    const std::string unit = Dir.Path() + "/Unit1.cpp";
    // Picks the unit again before typing, so the keys go into its source, and puts the cursor at
    // the start, so the typed text stands in front of what the pane holds. The save at the end is
    // what brings up the conflict.
    const auto typeAndSave = [&](const char* typed) {
        Window->ProjectTree->setCurrentItem(FindItem(*Window->ProjectTree, "Unit1.cpp"));
        Window->SourcePane->moveCursor(QTextCursor::Start);
        QTest::keyClicks(Window->SourcePane, typed);
        Activate();
        QTest::keyClick(Window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    };
    testing_support::TempDir other;
    // Writes the text elsewhere and copies it in, so the change bypasses the IDE and its file
    // system and goes unnoticed until the next save. The old file is removed first because
    // copy_file refuses a target that exists.
    const auto changeOnDisk = [&](const std::string& text) {
        std::filesystem::remove(unit);
        std::filesystem::copy_file(other.Write("unit.cpp", text), unit);
    };

    changeOnDisk("// changed elsewhere\r\n");
    Prompts.ConflictAnswer = TConflictAnswer::Cancel;
    typeAndSave("// mine ");
    ASSERT_EQ(Prompts.Conflicts.size(), 1);
    EXPECT_THAT(Prompts.Conflicts[0].toStdString(), HasSubstr(unit));
    // Cancel writes nothing and forgets nothing: the other text stays on disk, and the user's text
    // remains in the pane as an unsaved change.
    EXPECT_EQ(classlib::ReadWholeFile(unit), "// changed elsewhere\r\n");
    EXPECT_TRUE(Window->windowTitle().endsWith(u'*'));

    Prompts.ConflictAnswer = TConflictAnswer::Reload;
    // Nothing new is typed here. The text left over from the cancelled save is still unsaved, so
    // saving again meets the same conflict. Reload then drops it and takes the text from disk.
    QTest::keyClick(Window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(classlib::ReadWholeFile(unit), "// changed elsewhere\r\n");
    Window->ProjectTree->setCurrentItem(FindItem(*Window->ProjectTree, "Unit1.cpp"));
    EXPECT_EQ(Window->SourcePane->toPlainText(), "// changed elsewhere\n");
    EXPECT_FALSE(Window->windowTitle().endsWith(u'*'));

    changeOnDisk("// again elsewhere\r\n");
    Prompts.ConflictAnswer = TConflictAnswer::Overwrite;
    typeAndSave("// mine ");
    // After the reload the pane held "// changed elsewhere", and "// mine " was typed before it.
    // Overwriting puts that on disk, and the "again elsewhere" text written in between is lost, as
    // the user chose.
    EXPECT_EQ(classlib::ReadWholeFile(unit), "// mine // changed elsewhere\r\n");
    EXPECT_FALSE(Window->windowTitle().endsWith(u'*'));
}

TEST_F(IdeWindowTest, NewProjectAsksWhereItGoesAndMakesItThere) {
    Open();
    const std::string where = Dir.Path() + "/apps";
    std::filesystem::create_directory(where);
    Prompts.Folder = QString::fromStdString(where);
    // Both helpers wait for their own kind of dialog, so it does not matter that the chooser's is
    // set up before the one for the new-items dialog that comes first. They must only be in place
    // before the action is triggered.
    const auto chosen = WhenModal<TQuorvexDemo>([](TQuorvexDemo& chooser) {
        chooser.cbCustom->lineEdit()->selectAll();
        QTest::keyClicks(chooser.cbCustom->lineEdit(), SAMPLES_DIR "/console.mac");
        QTest::mouseClick(chooser.btnRun, Qt::LeftButton);
    });
    const auto picked = WhenModal<TNewItemsDialog>([](TNewItemsDialog& dialog) {
        dialog.Items()->setCurrentRow(0);
        dialog.accept();
    });
    Window->NewProjectAction->trigger();
    EXPECT_TRUE(*picked && *chosen);
    ASSERT_NE(Ide.Project(), nullptr);
    // The macro names its project without a folder, so the path shows that the chosen folder was
    // used and not the one the IDE started with.
    EXPECT_EQ(Ide.Project()->FileName, where + "/Hello.cpp");
    // Cancelled, nothing runs.
    Prompts.Folder.reset();
    // Discard is queued so that a question about the open project cannot be what stops the action.
    // With the folder cancelled, the project made before must still be open.
    Prompts.SaveAnswers = {TSaveAnswer::Discard};
    Window->NewProjectAction->trigger();
    EXPECT_EQ(Ide.Project()->FileName, where + "/Hello.cpp");
}

TEST_F(IdeWindowTest, AProjectAnotherIdeHoldsIsRefusedNamingIt) {
    ASSERT_NO_FATAL_FAILURE(MakeSavedAndClosed(QStringLiteral(SAMPLES_DIR "/console.mac")));
    // Another IDE, as another window would, has the project open.
    ide::TIde other(Dir.Path(), os::DiskFileSystem());
    // The name given here is what the refused window must show to its user, so that they know who
    // holds the project.
    other.NameWriter("the other window");
    ASSERT_TRUE(other.OpenProject(Dir.Path() + "/Hello.qvproj"));
    Prompts.Project = QString::fromStdString(Dir.Path() + "/Hello.qvproj");
    Window->OpenProjectAction->trigger();
    EXPECT_EQ(Ide.Project(), nullptr);
    ASSERT_EQ(Prompts.Errors.size(), 1);
    EXPECT_THAT(Prompts.Errors[0].toStdString(), HasSubstr("the other window"));
    // Once it lets go, the project opens.
    ASSERT_TRUE(other.CloseProject());
    // Prompts.Project still has the same path, so this is the same attempt as before. Only the
    // other IDE's letting go has changed.
    Window->OpenProjectAction->trigger();
    EXPECT_NE(Ide.Project(), nullptr);
}

TEST_F(IdeWindowTest, SaveProjectAsCopiesTheProjectAndOpensTheCopy) {
    Open();
    EXPECT_FALSE(Window->SaveAsAction->isEnabled());
    RunFromFileNew(QStringLiteral(SAMPLES_DIR "/application.mac"));
    const std::string copy = Dir.Path() + "/copy";
    std::filesystem::create_directory(copy);
    Prompts.Folder = QString::fromStdString(copy);
    Window->SaveAsAction->trigger();
    ASSERT_TRUE(Prompts.Errors.isEmpty()) << Prompts.Errors.front().toStdString();
    ASSERT_NE(Ide.Project(), nullptr);
    // The IDE now works on the copy: both the project file and the units point into the new
    // folder, so later saves go there.
    EXPECT_EQ(Ide.Project()->IdeFileName, copy + "/Demo.qvproj");
    EXPECT_EQ(Ide.Project()->Units.front()->FileName, copy + "/Main.cpp");
    // Each file is compared with its counterpart in the first folder, so the copy must carry the
    // same content and not merely exist.
    for (const char* file : {"Demo.cpp", "Main.cpp", "Main.h", "Main.dfm", "About.dfm"}) {
        EXPECT_EQ(classlib::ReadWholeFile(copy + "/" + file),
                  classlib::ReadWholeFile(Dir.Path() + "/" + file))
            << file;
    }
    // A folder that holds the files already is not written over.
    Prompts.Folder = QString::fromStdString(copy);
    Window->SaveAsAction->trigger();
    ASSERT_EQ(Prompts.Errors.size(), 1);
    EXPECT_THAT(Prompts.Errors[0].toStdString(), HasSubstr("is there already"));
}

TEST_F(IdeWindowTest, RecentProjectsAndTheLastOneOpenedAgainAtStart) {
    Open();
    RunFromFileNew(QStringLiteral(SAMPLES_DIR "/console.mac"));
    Activate();
    QTest::keyClick(Window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    const QString project = QString::fromStdString(Dir.Path() + "/Hello.qvproj");
    // The list is brought up to date when the menu above it is about to show, so that signal is
    // emitted before the entries are read. Without it the actions would be those of an earlier
    // moment, and a project deleted since would still be listed.
    const auto recent = [this] {
        emit qobject_cast<QMenu*>(Window->RecentMenu->parentWidget())->aboutToShow();
        QStringList items;
        for (const QAction* item : Window->RecentMenu->actions()) items << item->text();
        return items;
    };
    EXPECT_EQ(recent(), QStringList{project});
    Window->ReopenLastAction->setChecked(true);
    Prompts.SaveAnswers = {TSaveAnswer::Save};
    Window->CloseProjectAction->trigger();
    ASSERT_EQ(Ide.Project(), nullptr);

    // The next start opens it again; the menu opens it too.
    Window.reset();
    Open();
    // Opening the last project is a separate call, not part of making or showing the window, so
    // tests that use Open alone start without a project even if the setting is on.
    Window->OpenLastProjectIfAsked();
    ASSERT_NE(Ide.Project(), nullptr);
    EXPECT_EQ(Ide.Project()->IdeFileName, project.toStdString());
    // The project was just opened and has no changes, so no question is expected. None is queued
    // either: if one came, it would be answered with Cancel and the next check would fail.
    Window->CloseProjectAction->trigger();
    ASSERT_EQ(Ide.Project(), nullptr);
    ASSERT_EQ(recent(), QStringList{project});
    Window->RecentMenu->actions().front()->trigger();
    EXPECT_NE(Ide.Project(), nullptr);
    // A project gone from disk leaves the list.
    Window->CloseProjectAction->trigger();
    std::filesystem::remove(project.toStdString());
    EXPECT_EQ(recent(), QStringList{});
    // The setting outlives the window it was made in, as the test has shown, so it is turned off
    // again at the end.
    Window->ReopenLastAction->setChecked(false);
}

TEST_F(IdeWindowTest, EveryWayOutAsksAndSaveThatFailsKeepsTheWindow) {
    Open();
    RunFromFileNew(QStringLiteral(SAMPLES_DIR "/console.mac"));
    ASSERT_TRUE(Ide.Project());

    // The close box asks too; a save that fails names the file and the window stays.
    Prompts.SaveAnswers = {TSaveAnswer::Save};
    Files.FailWrite(1, true);
    // close returns false when the window turns the request down. Save was chosen, but the write
    // fails, and closing anyway would lose the project.
    EXPECT_FALSE(Window->close());
    ASSERT_EQ(Prompts.Errors.size(), 1);
    EXPECT_THAT(Prompts.Errors[0].toStdString(), HasSubstr(Dir.Path()));
    EXPECT_TRUE(Window->isVisible());

    // Discard goes without writing anything.
    Prompts.SaveAnswers = {TSaveAnswer::Discard};
    EXPECT_TRUE(Window->close());
    // The failed attempt did not settle the matter: the second close asked again, which makes two
    // questions in all.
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
    // Takes the place of the hook set by the fixture, so it has to refresh the window itself. The
    // tree is read at that very moment, because by the time the run has ended it would show the
    // project in any case.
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
    // The button is put straight into the form's component tree, past the designer and its
    // history. Nothing tells the window about it, so it appears only after RefreshView.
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
    // The widget must be a real push button, since the cast gives null for any other kind. Caption
    // and Left set on the component must show up as its text and x position.
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->text(), "Go");
    EXPECT_EQ(drawn->x(), 16);
    Prompts.SaveAnswers = {TSaveAnswer::Discard};
}

TEST_F(IdeWindowTest, AProjectWithChangesIsLetGoOfOnlyAsTheUserSays) {
    Open();
    RunFromFileNew(QStringLiteral(SAMPLES_DIR "/console.mac"));
    ASSERT_TRUE(Ide.Project());
    // Cancel keeps it open and unsaved.
    Prompts.SaveAnswers = {TSaveAnswer::Cancel};
    // The prompts would answer Cancel even with an empty queue; it is queued here to state the
    // user's choice.
    Window->CloseProjectAction->trigger();
    EXPECT_NE(Ide.Project(), nullptr);
    // A macro that makes another project asks too; Cancel refuses the new project.
    std::filesystem::create_directory(Dir.Path() + "/other");
    const QString other =
        QString::fromStdString(Dir.Write("other.mac",
                                         "%%ifdefS xScript\r\n"
                                         "--CreateProject=other/Other.cpp,,bP+,cpConsole\r\n"
                                         "%%endifS\r\n"
                                         "%%ifdefP bP\r\nint main() {}\r\n%%endifP\r\n"));
    Prompts.SaveAnswers = {TSaveAnswer::Cancel};
    RunFromFileNew(other);
    // The first question came from closing, this second one from the macro. The refusal reaches
    // the user as an error of the run, so it is looked for in UI and not in Prompts.
    EXPECT_EQ(Prompts.Questions.size(), 2u);
    EXPECT_TRUE(Prompts.Questions.back().OfferedDiscard);
    EXPECT_THAT(UI.Errors(), Contains(HasSubstr("stays open")));
    EXPECT_EQ(TreeLines(*Window->ProjectTree).front(), "Project Hello");
    // Discard lets it go unwritten, and the new project comes.
    Prompts.SaveAnswers = {TSaveAnswer::Discard};
    RunFromFileNew(other);
    // The same macro now gets through because the old project was let go. Hello was never saved,
    // and Discard must not write it on the way out.
    EXPECT_EQ(TreeLines(*Window->ProjectTree).front(), "Project Other");
    EXPECT_FALSE(Saved("Hello.cpp"));
    Prompts.SaveAnswers = {TSaveAnswer::Discard};
    Window->CloseProjectAction->trigger();
    EXPECT_EQ(Ide.Project(), nullptr);
    EXPECT_FALSE(Saved("other/Other.cpp"));
}

TEST_F(IdeWindowTest, CloseAndOpenProjectAndTheAboutBox) {
    Open();
    RunFromFileNew(QStringLiteral(SAMPLES_DIR "/console.mac"));
    ASSERT_TRUE(Ide.Project());
    const std::string project = Ide.GetProjectName();

    // Closing a project with changes asks; Save writes it and closes it.
    Prompts.SaveAnswers = {TSaveAnswer::Save};
    Window->CloseProjectAction->trigger();
    EXPECT_TRUE(Prompts.Questions.back().OfferedDiscard);
    EXPECT_EQ(Ide.Project(), nullptr);
    EXPECT_TRUE(Saved("Hello.qvproj"));
    // Closing empties the tree and disables the close action, so neither refers to a project that
    // is gone.
    EXPECT_EQ(Window->ProjectTree->topLevelItemCount(), 0);
    EXPECT_FALSE(Window->CloseProjectAction->isEnabled());

    Prompts.Project = QString::fromStdString(Dir.Path() + "/Hello.qvproj");
    Window->OpenProjectAction->trigger();
    // The name noted before closing must come back, so the project read from disk is the one that
    // was saved.
    EXPECT_EQ(Ide.GetProjectName(), project);
    EXPECT_EQ(TreeLines(*Window->ProjectTree).front(), "Project Hello");

    Prompts.Project = QString::fromStdString(Dir.Path() + "/nothing.qvproj");
    Window->OpenProjectAction->trigger();
    // A project file that does not exist is reported as an error naming it.
    ASSERT_EQ(Prompts.Errors.size(), 1);
    EXPECT_THAT(Prompts.Errors[0].toStdString(), HasSubstr("nothing.qvproj"));

    Window->AboutAction->trigger();
    ASSERT_EQ(Prompts.Abouts.size(), 1);
    // The version is joined to the name at compile time. Thanks to the line feed ShowAbout puts
    // after the title, the check also demands that nothing follows the version there.
    EXPECT_THAT(Prompts.Abouts[0].toStdString(), HasSubstr("Quorvex " PROJECT_VERSION "\n"));
}

TEST_F(IdeWindowTest, TheLayoutIsRememberedForNextTime) {
    Open();
    Window->setGeometry(40, 50, 700, 500);
    // The geometry has to be stored by this close. The Open below builds the second window before
    // the first is destroyed, so storing it in the destructor would come too late.
    ASSERT_TRUE(Window->close());
    Open();
    EXPECT_EQ(Window->geometry(), QRect(40, 50, 700, 500));
}

}  // namespace
