// A form drawn from what the designer holds, for forms the samples make through the real
// package: each component as its widget, in its place, with its caption, text, lines, font,
// colours and picture, nested as placed; non-visual components as tiles; page controls on
// their active page, turned by their tabs alone; none of the rest taking input.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "host/window/design_history.h"
#include "host/window/form_view.h"
#include "platform/ide/ide.h"
#include "platform/ide/library_experts.h"
#include "platform/ide/package_entry.h"
#include "platform/ide/project_files.h"
#include "platform/os/disk_file_system.h"
#include "platform/ui/scripted_ui.h"
#include "support/process.h"

namespace {

// The IDE after a sample macro ran in it through the package, as ZedoDir runs it; nothing saved.
class TSampleRun {
  public:
    explicit TSampleRun(const std::string& sample) {
        const ide::TPackageServices services{&ide_, &ui_, &os::DiskFileSystem()};
        ide::TLibraryExperts experts(services);
        const os::TLoadedLibrary& package = experts.LoadPackage(PACKAGE_PATH);
        auto run =
            reinterpret_cast<decltype(&QuorvexRunMacro)>(package.Symbol(kQuorvexRunMacroEntry));
        const classlib::TStringList values;
        run(&services, (std::string(SAMPLES_DIR "/") + sample).c_str(), &values);
    }

    // The form of the project's first unit.
    ide::TDesignForm& Form() const { return *ide_.Project()->Units.front()->Form; }
    const std::vector<std::string> Errors() const { return ui_.Errors(); }

  private:
    testing_support::TempDir dir_;
    ide::TIde ide_{dir_.Path(), os::DiskFileSystem()};
    ui::TScriptedUserInterface ui_;
};

class FormViewTest : public ::testing::Test {
  protected:
    void Draw(const std::string& sample) {
        run = std::make_unique<TSampleRun>(sample);
        ASSERT_TRUE(run->Errors().empty()) << run->Errors().front();
        view.Show(&run->Form());
    }

    template <class TWidget>
    TWidget* Drawn(const char* name) {
        auto* widget = dynamic_cast<TWidget*>(view.ComponentWidget(QString::fromLatin1(name)));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    std::unique_ptr<TSampleRun> run;
    TFormView view;
};

TEST_F(FormViewTest, EachComponentShowsWhatItsFormFileSays) {
    Draw("gallery.mac");
    auto* title = Drawn<QLineEdit>("edTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->geometry(), QRect(80, 8, 160, 21));
    EXPECT_EQ(title->text(), "A gallery");
    EXPECT_TRUE(title->isReadOnly());
    auto* notes = Drawn<QPlainTextEdit>("mmNotes");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->toPlainText(), "first line\nsecond line");
    auto* colours = Drawn<QListWidget>("lbColours");
    ASSERT_NE(colours, nullptr);
    ASSERT_EQ(colours->count(), 3);
    EXPECT_EQ(colours->item(2)->text(), "Blue");
    auto* size = Drawn<QComboBox>("cbSize");
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->count(), 2);
    EXPECT_EQ(size->currentText(), "Large");
    auto* wrap = Drawn<QCheckBox>("chWrap");
    ASSERT_NE(wrap, nullptr);
    EXPECT_TRUE(wrap->isChecked());
    EXPECT_EQ(wrap->text(), "&Wrap lines");
    auto* round = Drawn<QRadioButton>("rbRound");
    auto* square = Drawn<QRadioButton>("rbSquare");
    ASSERT_TRUE(round && square);
    EXPECT_EQ(round->parentWidget(), view.ComponentWidget("gbShape"));
    EXPECT_TRUE(round->isChecked());
    EXPECT_FALSE(square->isChecked());
    EXPECT_EQ(square->pos(), QPoint(12, 44));
}

TEST_F(FormViewTest, FontsColoursAndEnabledAreDrawn) {
    Draw("gallery.mac");
    auto* label = Drawn<QLabel>("Label1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "<u>T</u>itle:");  // the marked letter, underlined
    EXPECT_EQ(label->textFormat(), Qt::RichText);
    EXPECT_TRUE(label->font().bold());
    EXPECT_TRUE(label->font().italic());
    EXPECT_EQ(label->font().pixelSize(), 13);  // Font.Size 10, Height -13
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 0x80));  // clNavy
    EXPECT_EQ(Drawn<QLabel>("lbSecond")->palette().color(QPalette::WindowText),
              QColor(0x80, 0, 0));  // clMaroon
    EXPECT_FALSE(Drawn<QPushButton>("btnHelp")->isEnabled());
    EXPECT_TRUE(Drawn<QPushButton>("btnOk")->isEnabled());
    auto* panel = Drawn<QFrame>("ButtonPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->autoFillBackground());
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));  // clSilver
    // The form's own colour, $E0F0F8 written blue, green, red.
    QWidget* client = view.ComponentWidget("Gallery")->findChild<QWidget*>("client");
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->palette().color(QPalette::Window), QColor(0xF8, 0xF0, 0xE0));
    EXPECT_EQ(client->size(), QSize(480, 320));
    // A colour of the desktop is the desktop's: an unset one changes nothing.
    EXPECT_FALSE(Drawn<QLineEdit>("edTitle")->autoFillBackground());
}

TEST_F(FormViewTest, PicturesAndNonVisualComponentsAreShown) {
    Draw("gallery.mac");
    auto* logo = Drawn<QLabel>("imLogo");
    ASSERT_NE(logo, nullptr);
    const QPixmap picture = logo->pixmap();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(32, 32));  // the package's icon
    EXPECT_TRUE(logo->hasScaledContents());    // Stretch
    EXPECT_EQ(logo->size(), QSize(48, 48));
    for (const char* tile : {"tmTick", "mnMain"}) {
        auto* shown = Drawn<QLabel>(tile);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->size(), QSize(28, 28)) << tile;
        EXPECT_FALSE(shown->pixmap().isNull()) << tile;
        EXPECT_TRUE(shown->toolTip().startsWith(QLatin1String(tile))) << tile;
    }
    EXPECT_EQ(Drawn<QLabel>("tmTick")->pos(), QPoint(16, 200));
    EXPECT_NE(Drawn<QLabel>("tmTick")->pixmap().toImage(),
              Drawn<QLabel>("mnMain")->pixmap().toImage());
}

TEST_F(FormViewTest, APageControlShowsItsActivePageAndItsTabsAloneTakeClicks) {
    Draw("gallery.mac");
    view.show();
    auto* pages = Drawn<QTabWidget>("Pages");
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->tabText(pages->currentIndex()), "Notes");  // ActivePage = TabSheet2
    QTabBar* tabs = pages->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    EXPECT_EQ(pages->currentIndex(), 0);

    // The rest is a picture: a click or a key changes nothing.
    auto* wrap = Drawn<QCheckBox>("chWrap");
    QTest::mouseClick(wrap, Qt::LeftButton, {}, wrap->rect().center());
    EXPECT_TRUE(wrap->isChecked());
    auto* title = Drawn<QLineEdit>("edTitle");
    QTest::keyClicks(title, "xyz");
    EXPECT_EQ(title->text(), "A gallery");
    for (QWidget* widget : view.findChildren<QWidget*>()) {
        EXPECT_EQ(widget->focusPolicy(), Qt::NoFocus) << widget->objectName().toStdString();
    }
}

TEST_F(FormViewTest, RevealTurnsToThePageThatHoldsAComponent) {
    Draw("gallery.mac");
    auto* pages = Drawn<QTabWidget>("Pages");
    ASSERT_NE(pages, nullptr);
    view.Reveal("imLogo");
    EXPECT_EQ(pages->currentIndex(), 0);
    view.Reveal("lbSecond");
    EXPECT_EQ(pages->currentIndex(), 1);
    view.Reveal("TabSheet1");
    EXPECT_EQ(pages->currentIndex(), 0);
    view.Reveal("btnOk");  // on no page: nothing turns
    EXPECT_EQ(pages->currentIndex(), 0);
}

TEST_F(FormViewTest, AlignedComponentsTakeTheirSide) {
    Draw("dialog.mac");
    auto* panel = Drawn<QFrame>("ButtonPanel");
    ASSERT_NE(panel, nullptr);
    // Across the bottom of a client area of the size a new form has.
    EXPECT_EQ(panel->geometry(), QRect(0, 273 - 41, 427, 41));
    EXPECT_EQ(panel->frameStyle(), int(QFrame::NoFrame));
    EXPECT_EQ(Drawn<QPushButton>("btnCancel")->parentWidget(), panel);
    EXPECT_EQ(Drawn<QLabel>("Label1")->text(), "<u>N</u>ame:");
    auto* caption = view.ComponentWidget("SettingsDialog")->findChild<QLabel*>("caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "Settings");
}

TEST_F(FormViewTest, DrawingAgainShowsWhatTheFormHoldsNow) {
    Draw("gallery.mac");
    ide::TDesignForm& form = run->Form();
    form.Delete(form.Find("btnOk"));
    view.Show(&form);
    EXPECT_EQ(view.ComponentWidget("btnOk"), nullptr);
    EXPECT_NE(view.ComponentWidget("btnHelp"), nullptr);
    view.Show(nullptr);
    EXPECT_EQ(view.ComponentWidget("Gallery"), nullptr);
}

// The designer: the view over a form with a history, played with the mouse and the keys.
class FormDesignerTest : public FormViewTest {
  protected:
    void SetUp() override {
        Draw("gallery.mac");
        view.SetHistory(&history);
        view.OnSelected = [this](const QString& name) { selections << name; };
        view.OnChanged = [this] {
            ++changes;
            view.Show(&run->Form());  // as the window draws it anew
        };
        view.show();
    }

    // What the form holds of a component's place: Left, Top, Width, Height.
    QRect Bounds(const char* name) const {
        const auto component = run->Form().Find(name);
        if (!component) return {};
        const ide::TClassDescription& description = run->Form().DescriptionOf(*component);
        auto value = [&](const char* property) {
            return static_cast<int>(
                component->Value(*description.FindProperty(property), property).Integer);
        };
        return {value("Left"), value("Top"), value("Width"), value("Height")};
    }

    // Presses at from on widget, drags by, and lets go: the last two where the pointer is then,
    // on whatever the view has drawn there.
    void Drag(QWidget* widget, QPoint from, QPoint by, Qt::KeyboardModifiers modifiers = {}) {
        const QPoint start = widget->mapToGlobal(from);
        QTest::mousePress(widget, Qt::LeftButton, {}, from);
        QWidget* client = view.ComponentWidget("Gallery")->findChild<QWidget*>("client");
        QTest::mouseMove(client, client->mapFromGlobal(start + by));
        QTest::mouseRelease(client, Qt::LeftButton, modifiers, client->mapFromGlobal(start + by));
        const int before = changes;
        ASSERT_TRUE(QTest::qWaitFor([&] { return changes > before; })) << "no change told";
    }

    QWidget* Handle(int index) {
        QList<QWidget*> handles = view.findChildren<QWidget*>("handle");
        return index < handles.size() ? handles[index] : nullptr;
    }

    TDesignHistory history;
    QStringList selections;
    int changes = 0;
};

TEST_F(FormDesignerTest, AClickSelectsAComponentAndShowsItsHandles) {
    QWidget* ok = view.ComponentWidget("btnOk");
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
    EXPECT_EQ(view.Selected(), "btnOk");
    EXPECT_EQ(selections, QStringList{"btnOk"});
    const QRect around(ok->mapTo(&view, QPoint(0, 0)), ok->size());
    for (int i = 0; i < 8; ++i) {
        ASSERT_NE(Handle(i), nullptr);
        EXPECT_TRUE(Handle(i)->isVisible()) << i;
        EXPECT_TRUE(around.adjusted(-4, -4, 4, 4).contains(Handle(i)->geometry().center())) << i;
    }
    EXPECT_TRUE(around.contains(Handle(4)->geometry().topLeft())) << "the bottom right corner";
    // A click on the form's own area selects the form, which has no handles.
    QWidget* client = view.ComponentWidget("Gallery")->findChild<QWidget*>("client");
    QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(400, 230));
    EXPECT_EQ(view.Selected(), "Gallery");
    EXPECT_FALSE(Handle(0)->isVisible());
    EXPECT_EQ(changes, 0);  // selecting changes nothing
}

TEST_F(FormDesignerTest, DragsMoveAndHandlesResizeOnTheGridUnlessCtrlIsHeld) {
    QWidget* ok = view.ComponentWidget("btnOk");
    Drag(ok, QPoint(10, 10), QPoint(13, 6));
    EXPECT_EQ(Bounds("btnOk"), QRect(320, 16, 75, 25));  // 317, 18 on the grid
    Drag(view.ComponentWidget("btnOk"), QPoint(10, 10), QPoint(-3, 5), Qt::ControlModifier);
    EXPECT_EQ(Bounds("btnOk"), QRect(317, 21, 75, 25));
    // The bottom right handle: the right edge and the bottom land on the grid.
    Drag(Handle(4), QPoint(2, 2), QPoint(20, 9));
    EXPECT_EQ(Bounds("btnOk"), QRect(317, 21, 99, 35));  // to 416, 56
    EXPECT_EQ(view.ComponentWidget("btnOk")->geometry(), QRect(317, 21, 99, 35));
}

TEST_F(FormDesignerTest, ArrowsMoveShiftArrowsResizeDeleteDeletesAndAllIsUndone) {
    QWidget* ok = view.ComponentWidget("btnOk");
    QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
    const ide::TFormObject before = ide::FormObjectOf(run->Form());
    QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClick(&view, Qt::Key_Up);
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes == 3; }));
    EXPECT_EQ(Bounds("btnOk"), QRect(305, 11, 75, 26));
    QTest::keyClick(&view, Qt::Key_Delete);
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes == 4; }));
    EXPECT_EQ(run->Form().Find("btnOk"), nullptr);
    EXPECT_EQ(view.Selected(), "");

    // Back step by step to the form as it was, and forward again.
    ASSERT_NE(history.Undo(), nullptr);
    EXPECT_EQ(Bounds("btnOk"), QRect(305, 11, 75, 26));
    for (int step = 0; step < 3; ++step) ASSERT_NE(history.Undo(), nullptr);
    EXPECT_EQ(ide::FormObjectOf(run->Form()), before);
    EXPECT_EQ(history.Undo(), nullptr);
    for (int step = 0; step < 4; ++step) ASSERT_NE(history.Redo(), nullptr);
    EXPECT_EQ(run->Form().Find("btnOk"), nullptr);
    EXPECT_FALSE(history.CanRedo());
}

TEST_F(FormDesignerTest, CutCopyAndPasteCarryComponentsAsFormText) {
    view.Select("gbShape");
    view.CopySelected();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("object gbShape: TGroupBox\r\n"));
    EXPECT_TRUE(
        QGuiApplication::clipboard()->text().contains("\r\n  object rbRound: TRadioButton\r\n"));
    // Into what can hold others: the names the form has are given anew.
    view.Select("ButtonPanel");
    view.Paste();
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes == 1; }));
    const auto pasted = run->Form().Find("GroupBox1");
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->Parent.lock(), run->Form().Find("ButtonPanel"));
    EXPECT_EQ(view.Selected(), "GroupBox1");
    ASSERT_EQ(pasted->Children.size(), 2u);
    EXPECT_EQ(pasted->Children[0]->Name, "RadioButton1");
    EXPECT_EQ(pasted->Children[0]->FindProperty("Caption")->Value.Text, "Round");
    // Cut takes it away; pasted again it keeps the names that are free now.
    view.Select("edTitle");
    view.CutSelected();
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes == 2; }));
    EXPECT_EQ(run->Form().Find("edTitle"), nullptr);
    view.Select("Gallery");
    view.Paste();
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes == 3; }));
    ASSERT_NE(run->Form().Find("edTitle"), nullptr);
    EXPECT_EQ(run->Form().Find("edTitle")->Parent.lock(), run->Form().Root);
    // Text that is no form text pastes nothing.
    QGuiApplication::clipboard()->setText("just words");
    const ide::TFormObject before = ide::FormObjectOf(run->Form());
    view.Paste();
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(ide::FormObjectOf(run->Form()), before);
}

TEST_F(FormDesignerTest, AFormChangedByOtherHandsEndsTheHistory) {
    QWidget* ok = view.ComponentWidget("btnOk");
    QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
    QTest::keyClick(&view, Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes == 1; }));
    // As a script would: a change the designer did not make.
    run->Form().Find("btnHelp")->Store("Caption", ide::TFormValue::OfString("?"),
                                       ide::TFormValue::OfString(""));
    const ide::TFormObject now = ide::FormObjectOf(run->Form());
    EXPECT_EQ(history.Undo(), nullptr);
    EXPECT_EQ(ide::FormObjectOf(run->Form()), now);
    EXPECT_FALSE(history.CanUndo());
}

}  // namespace
