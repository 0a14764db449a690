// The values dialog as the user meets it: a real Qt dialog, driven by a timer while it is
// modal, on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <functional>

#include "engine_fixture.h"
#include "platform/ui/qt_user_interface.h"
#include "platform/ui/values_form.h"

namespace {

// Closes the modal window still open when it goes out of scope.
class TCloseModalOnExit {
  public:
    TCloseModalOnExit() = default;
    // Not copyable: each copy would close a window of its own when it went away.
    TCloseModalOnExit(const TCloseModalOnExit&) = delete;
    TCloseModalOnExit& operator=(const TCloseModalOnExit&) = delete;
    ~TCloseModalOnExit() {
        // With no modal window open the pointer is null, the cast gives null and nothing happens,
        // so a window the test has already closed is no trouble.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialog->reject();
        }
    }
};

// Plays the user once a modal window of that kind is up. The window is closed afterwards if it
// is still open: a failed assertion returns early, and a modal window left open would keep the
// test waiting instead of letting it fail.
template <class Window>
void WhenModalOpens(std::function<void(Window&)> act) {
    // The timer fires once an event loop runs, and that is the loop of the modal window itself. So
    // this must be called before the code that opens the window, which blocks until the window
    // closes.
    QTimer::singleShot(0, [act = std::move(act)] {
        // Declared first, so it also runs when the assertion below returns early.
        const TCloseModalOnExit closer;
        auto* window = dynamic_cast<Window*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        act(*window);
    });
}

// Plays the user in the values dialog: act, then press Close.
void WhenTheDialogOpens(std::function<void(TZedoDirGetValuesForm&)> act) {
    // A failed ASSERT inside act returns from act alone, so Close is still pressed and the run
    // goes on with what the grid holds.
    WhenModalOpens<TZedoDirGetValuesForm>([act = std::move(act)](TZedoDirGetValuesForm& form) {
        act(form);
        form.CloseButton()->click();
    });
}

QString Cell(const QTableWidget& grid, int row, int column) {
    const QTableWidgetItem* item = grid.item(row, column);
    return item ? item->text() : QStringLiteral("<none>");
}

// Runs macros against real Qt windows in place of the scripted interface, with the IDE and the
// files of the base fixture.
class ValuesFormTest : public EngineTest {
  protected:
    TQtUserInterface QtUI;
    // Holds a pointer to QtUI, which is declared before it and so is destroyed after it.
    TEngineHost QtHost{&QtUI, &Ide, &PackageModule(), &Files};

    std::unique_ptr<TZedoDirerator> RunWithDialog(const std::string& text) {
        auto engine = std::make_unique<TZedoDirerator>(nullptr, QtHost,
                                                       Dir.Write("values.mac", text), "values.mac");
        // Blocks while a dialog is open, so whatever plays the user must be scheduled before this
        // function is called.
        engine->Run();
        return engine;
    }
};

TEST_F(ValuesFormTest, ItIsLaidOutAsAPanelWithCloseBesideATwoColumnGrid) {
    TZedoDirGetValuesForm form;
    EXPECT_EQ(form.windowTitle(), "Enter Values");
    EXPECT_EQ(form.CloseButton()->text(), "&Close");
    EXPECT_EQ(form.CloseButton()->geometry(), QRect(7, 17, 62, 31));
    EXPECT_TRUE(form.CloseButton()->isDefault());
    EXPECT_EQ(form.CloseButton()->parentWidget()->width(), 75);
    QTableWidget& grid = *form.Grid();
    EXPECT_EQ(grid.columnCount(), 2);
    EXPECT_FALSE(grid.horizontalHeader()->isVisible());
    EXPECT_EQ(grid.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    for (const int width : {500, 120}) {
        form.resize(width, 200);
        form.show();
        // Lets the layout take up the new size before it is measured.
        QApplication::processEvents();
        EXPECT_EQ(form.CloseButton()->parentWidget()->geometry().right(), form.width() - 1);
        // QRect::right() is the last pixel inside, hence the +1. At a width of 500 the panel of 75
        // begins at 425 and the grid ends at 424.
        EXPECT_EQ(grid.geometry().right() + 1, form.CloseButton()->parentWidget()->x());
        EXPECT_EQ(grid.columnWidth(0), 100);
        // The value column gets what is left after the 100 of the key column and 3 more. At a
        // width of 120 the panel begins at 45, far less than 103, so the result is held at 0 and
        // not negative.
        EXPECT_EQ(grid.columnWidth(1), std::max(0, grid.width() - 103)) << width;
    }
    EXPECT_EQ(grid.columnWidth(1), 0);  // a narrow grid leaves the value column nothing
}

TEST_F(ValuesFormTest, ItOpensInTheMiddleOfTheScreenWhateverWindowItOpensOver) {
    QWidget ide;
    // Small and set at a place of its own: a dialog centred over this window would land near 674,
    // 499 and not at the centre of the screen.
    ide.setGeometry(600, 450, 150, 100);
    ide.show();
    TQtUserInterface overIde(&ide);
    QPoint centre;
    QPoint screenCentre;
    WhenTheDialogOpens([&](TZedoDirGetValuesForm& form) {
        // Read while the dialog is up; the form is out of reach once EditValues has returned.
        centre = form.frameGeometry().center();
        screenCentre = form.screen()->availableGeometry().center();
    });
    classlib::TStringList keys;
    classlib::TStringList values;
    overIde.EditValues(keys, values);
    // The sum of both distances, so a pixel of rounding in each direction is let through.
    EXPECT_LE((centre - screenCentre).manhattanLength(), 2)
        << centre.x() << "," << centre.y() << " for " << screenCentre.x() << ","
        << screenCentre.y();
}

TEST_F(ValuesFormTest, RowsComeFromTheKeysAndEditsGoBack) {
    WhenTheDialogOpens([](TZedoDirGetValuesForm& form) {
        QTableWidget& grid = *form.Grid();
        ASSERT_EQ(grid.rowCount(), 3);
        EXPECT_EQ(Cell(grid, 0, 0), "a");
        EXPECT_EQ(Cell(grid, 0, 1), "1");
        EXPECT_EQ(Cell(grid, 1, 0), "fresh");
        EXPECT_EQ(Cell(grid, 1, 1), "");
        // The script's UTF-8 bytes are shown as the characters they stand for, and an accented
        // text typed into the grid is stored as UTF-8 again.
        EXPECT_EQ(Cell(grid, 2, 1), QString::fromUtf8("gr\xc3\xbc\xc3\x9f"));
        grid.item(0, 1)->setText("typed");
        grid.item(1, 1)->setText(QString::fromUtf8("\xc3\xa9t\xc3\xa9"));
    });
    auto engine = RunWithDialog(
        "--SetVal=a,1\r\n"
        "--SetVal=greeting,gr\xc3\xbc\xc3\x9f\r\n"
        "--GetVals=a,fresh,greeting\r\n");
    EXPECT_EQ(Value(*engine, "a"), "typed");
    EXPECT_EQ(Value(*engine, "fresh"), "\xc3\xa9t\xc3\xa9");
    EXPECT_EQ(Value(*engine, "greeting"), "gr\xc3\xbc\xc3\x9f");
}

// Text in an open cell editor is not in the grid's item yet. Closing has to commit it first, or
// the typed value would be lost.
TEST_F(ValuesFormTest, AnEditStillOpenWhenTheDialogClosesCounts) {
    WhenTheDialogOpens([](TZedoDirGetValuesForm& form) {
        QTableWidget& grid = *form.Grid();
        grid.setCurrentCell(0, 1);
        grid.editItem(grid.item(0, 1));
        // The editor exists only after editItem, as a widget somewhere below the grid.
        auto* editor = grid.findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText("typed, not yet entered");
    });
    auto engine = RunWithDialog("--GetVals=k\r\n");
    EXPECT_EQ(Value(*engine, "k"), "typed, not yet entered");
}

TEST_F(ValuesFormTest, ARenamedKeyOverwritesThatValueOrIsIgnored) {
    WhenTheDialogOpens([](TZedoDirGetValuesForm& form) {
        QTableWidget& grid = *form.Grid();
        grid.item(0, 0)->setText("B");  // another value's name: that value is overwritten
        grid.item(0, 1)->setText("moved");
        grid.item(1, 0)->setText("nowhere");  // no value's name: the row is dropped
        grid.item(1, 1)->setText("lost");
    });
    auto engine = RunWithDialog(
        "--SetVal=a,1\r\n"
        "--SetVal=b,2\r\n"
        "--SetVal=c,3\r\n"
        "--GetVals=a,c\r\n");
    // The row of a was renamed to B, so its text went to b, matched in any letter case, and a
    // keeps its own value.
    EXPECT_EQ(Value(*engine, "a"), "1");
    EXPECT_EQ(Value(*engine, "b"), "moved");
    EXPECT_EQ(Value(*engine, "c"), "3");
    EXPECT_EQ(Value(*engine, "nowhere"), "<undefined>");
}

// The byte \xe9 alone is not valid UTF-8. The text is then read as Latin-1 and must come back as
// that same single byte, not as the two bytes UTF-8 would use.
TEST_F(ValuesFormTest, Latin1TextComesBackAsLatin1) {
    WhenTheDialogOpens([](TZedoDirGetValuesForm& form) {
        EXPECT_EQ(Cell(*form.Grid(), 0, 1), QString::fromUtf8("caf\xc3\xa9"));
    });
    auto engine = RunWithDialog("--SetVal=word,caf\xe9\r\n--GetVals=word\r\n");
    EXPECT_EQ(Value(*engine, "word"), "caf\xe9");
}

TEST_F(ValuesFormTest, MessageBoxAnswersWithTheButtonClicked) {
    WhenModalOpens<QMessageBox>([](QMessageBox& box) {
        // The \r\n of the message reaches the box as a plain \n.
        EXPECT_EQ(box.text(), "one\ntwo");
        EXPECT_EQ(box.windowTitle(), "Question");
        box.button(QMessageBox::No)->click();
    });
    EXPECT_EQ(QtUI.MessageBox("one\r\ntwo", "Question", ui::MB_YESNO), ui::IDNO);
}

TEST_F(ValuesFormTest, AnErrorBoxHasOnlyAnOkButtonUnderTheErrorCaption) {
    // If no box opened, the checks below would not run and the test would pass without them; this
    // flag makes that a failure.
    bool shown = false;
    WhenModalOpens<QMessageBox>([&shown](QMessageBox& box) {
        shown = true;
        EXPECT_EQ(box.windowTitle(), "Error in values.mac");
        EXPECT_EQ(box.text(), "Bad SetVal command");
        // Stops here on a wrong count, since front() below needs a button to be there.
        ASSERT_EQ(box.buttons().size(), 1);
        EXPECT_EQ(box.standardButton(box.buttons().front()), QMessageBox::Ok);
        box.buttons().front()->click();
    });
    RunWithDialog("--SetVal=x\r\n");
    EXPECT_TRUE(shown);
}

// A short text under a long caption: the box is wide enough for the caption whole.
TEST_F(ValuesFormTest, MessageBoxShowsItsWholeCaption) {
    WhenModalOpens<QMessageBox>([](QMessageBox& box) {
        // The text "Hi" needs little room, so the width has to come from the caption, with 100
        // pixels to spare beside it.
        EXPECT_GT(box.width(), box.fontMetrics().horizontalAdvance(box.windowTitle()) + 100);
        box.button(QMessageBox::Ok)->click();
    });
    QtUI.MessageBox("Hi", "Greeting from a macro with a long caption", ui::MB_OK);
}

// A generator's message may well hold markup; the box shows it as the characters it is.
TEST_F(ValuesFormTest, MessageBoxShowsMarkupAsText) {
    const QString body = QStringLiteral("<b>bold</b> &amp;");
    WhenModalOpens<QMessageBox>([body](QMessageBox& box) {
        const QLabel* shown = nullptr;
        // A label's text() is the same string whether it is drawn as markup or not, so finding it
        // proves nothing about how it looks.
        for (const QLabel* label : box.findChildren<QLabel*>()) {
            if (label->text() == body) shown = label;
        }
        ASSERT_NE(shown, nullptr);
        // This is the real check: drawn as markup, the tags would vanish and the label would ask
        // for less width than the raw characters take.
        EXPECT_GE(shown->sizeHint().width(), shown->fontMetrics().horizontalAdvance(body));
        box.button(QMessageBox::Ok)->click();
    });
    QtUI.MessageBox(body.toStdString(), "Markup", ui::MB_OK);
}

}  // namespace

// The Qt platform is chosen when the application object is built, so the variable is set before
// that. The tests create widgets, which need the application object, so it stays alive until they
// have all run.
int main(int argc, char** argv) {
    // Headless unless a test run asks for a real screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Takes Qt's own options out of the arguments before GoogleTest reads them.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
