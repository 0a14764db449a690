// A form drawn from what the designer holds, for forms the samples make through the real
// package: each component as its widget, in its place, with its caption, text, lines, font,
// colours and picture, nested as placed; non-visual components as tiles; page controls on
// their active page, turned by their tabs alone; none of the rest taking input.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "host/window/form_view.h"
#include "platform/ide/ide.h"
#include "platform/ide/library_experts.h"
#include "platform/ide/package_entry.h"
#include "platform/os/file_system.h"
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
        view.Show(run->Form().Root.get());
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
    view.Show(form.Root.get());
    EXPECT_EQ(view.ComponentWidget("btnOk"), nullptr);
    EXPECT_NE(view.ComponentWidget("btnHelp"), nullptr);
    view.Show(nullptr);
    EXPECT_EQ(view.ComponentWidget("Gallery"), nullptr);
}

}  // namespace
