// The macro chooser headless: what it lists, when its buttons are on, what it remembers, and
// how it starts the editor.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>

#include "expert/Quorvex_demo.h"
#include "platform/ui/scripted_ui.h"
#include "support/process.h"
#include "support/stand_in_program.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Optional;
using testing_support::TempDir;

// Real key presses and mouse clicks drive a live chooser dialog, and the tests check its list, its
// buttons, the choice it stores and the arguments its editor receives. The fixture empties the
// stored settings before each test and lends the dialog two temporary folders and a scripted user
// interface that collects message boxes. Because activation fills the list, a test writes its
// macro files first, then shows the dialog, types a choice and clicks. Settings and the settings
// path outlive a single dialog, so tests that touch them must leave them usable for the next.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

class ChooserTest : public ::testing::Test {
  protected:
    // Runs before each test body, so a choice stored by an earlier test cannot turn up as the
    // starting text.
    ChooserTest() { Remembered().clear(); }

    // QSettings cannot be copied; returning the unnamed object works because it is built directly
    // in the caller. The two names must match those the chooser stores under, or clearing and
    // reading back would touch a different store.
    static QSettings Remembered() {
        return QSettings(QStringLiteral("Brakka"), QStringLiteral("Zedodir"));
    }

    // A chooser over the macro folder, the editor looked for in EditorDir alone.
    std::unique_ptr<TQuorvexDemo> NewChooser() {
        return std::make_unique<TQuorvexDemo>(
            nullptr, TQuorvexDemoHost{Macros.Path(), &UI, {EditorDir.Path(), ""}});
    }

    // Shown and active, as the IDE shows it: activation fills the list.
    std::unique_ptr<TQuorvexDemo> ShownChooser() {
        auto chooser = NewChooser();
        chooser->show();
        chooser->activateWindow();
        // Activation is only requested above and arrives through the event loop, so returning
        // without this wait could hand back a chooser whose list is still empty. It is an EXPECT
        // because ASSERT needs a function returning void.
        EXPECT_TRUE(QTest::qWaitForWindowActive(chooser.get()));
        return chooser;
    }

    // Replaces the whole text through key events, as a user would: with everything selected, the
    // first key overwrites the old text. Typing an empty string sends no keys and would leave the
    // old text standing, so that case presses Delete instead.
    static void Type(TQuorvexDemo& chooser, const QString& text) {
        chooser.cbCustom->lineEdit()->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(chooser.cbCustom->lineEdit(), Qt::Key_Delete);
        } else {
            QTest::keyClicks(chooser.cbCustom->lineEdit(), text);
        }
    }

    static QStringList Items(const TQuorvexDemo& chooser) {
        QStringList items;
        for (int i = 0; i < chooser.cbCustom->count(); ++i) items << chooser.cbCustom->itemText(i);
        return items;
    }

    // The chooser holds a pointer to this object. Tests keep their chooser in a local variable,
    // which is gone before the fixture's members are destroyed.
    ui::TScriptedUserInterface UI;
    TempDir Macros;
    TempDir EditorDir;
};

TEST_F(ChooserTest, ListsTheBuiltInMacroAndThePackagesMacroFiles) {
    Macros.Write("b.mac", "");
    Macros.Write("a.mac", "");
    Macros.Write("notes.txt", "");
    // A folder with a matching name must be left out, just as notes.txt is for its ending. Writing
    // b.mac before a.mac makes the expected order a matter of sorting, not of creation.
    std::filesystem::create_directory(Macros.Path() + "/folder.mac");
    const auto chooser = ShownChooser();
    EXPECT_EQ(Items(*chooser),
              QStringList({"*BuiltIn", Q(Macros.Path() + "/a.mac"), Q(Macros.Path() + "/b.mac")}));
    // With nothing remembered the first item is offered, and it can be run at once.
    EXPECT_EQ(chooser->cbCustom->currentText(), "*BuiltIn");
    EXPECT_TRUE(chooser->btnRun->isEnabled());
    EXPECT_FALSE(chooser->btnEdit->isEnabled());
}

// The typed text, ending in "/D", is a prefix of the listed "/Dialog.mac". An editable combo box
// by default completes inline, adding "ialog.mac" as selected text, so both the text and the empty
// selection are checked.
TEST_F(ChooserTest, TypingAPathThatBeginsAMacroKeepsWhatWasTyped) {
    Macros.Write("Dialog.mac", "");
    const auto chooser = ShownChooser();
    const QString typed = Q(Macros.Path() + "/D");
    Type(*chooser, typed);
    EXPECT_EQ(chooser->cbCustom->currentText(), typed);
    EXPECT_EQ(chooser->cbCustom->lineEdit()->selectedText(), "");
}

TEST_F(ChooserTest, NoMacroFilesListsTheBuiltInMacroAlone) {
    const auto chooser = ShownChooser();
    EXPECT_EQ(Items(*chooser), QStringList({"*BuiltIn"}));
}

TEST_F(ChooserTest, TheButtonsFollowTheChoiceAndTheEditor) {
    const std::string macro = Macros.Write("demo.mac", "");
    std::filesystem::create_directory(Macros.Path() + "/folder");
    // Running depends on the text alone: a leading asterisk is enough, even for "*anything", while
    // other text must name an existing file and not a folder. Editing needs such a file and the
    // editor too, so the last two rows differ only in the editor and in the edit button.
    const struct {
        std::string text;
        bool editorThere;
        bool runnable;
        bool editable;
    } cases[] = {
        {"", true, false, false},
        {Macros.Path() + "/missing.mac", true, false, false},
        {Macros.Path() + "/folder", true, false, false},
        {"*BuiltIn", true, true, false},
        {"*anything", false, true, false},
        {macro, true, true, true},
        {macro, false, true, false},
    };
    for (const auto& c : cases) {
        // All rows share one EditorDir, so the program left by the row before has to go; removing
        // a file that is not there is no error. The folder is settled before the chooser is made,
        // so the moment at which it looks for the editor does not matter.
        std::filesystem::remove(EditorDir.Path() + "/tamblo");
        if (c.editorThere) testing_support::WriteArgumentRecorder(EditorDir, "tamblo");
        const auto chooser = ShownChooser();
        Type(*chooser, Q(c.text));
        const std::string label = "\"" + c.text + "\", editor " + (c.editorThere ? "there" : "not");
        EXPECT_EQ(chooser->btnRun->isEnabled(), c.runnable) << label;
        EXPECT_EQ(chooser->tRun->isEnabled(), c.runnable) << label;
        EXPECT_EQ(chooser->btnEdit->isEnabled(), c.editable) << label;
        EXPECT_EQ(chooser->tEdit->isEnabled(), c.editable) << label;
        EXPECT_TRUE(chooser->btnNew->isEnabled()) << label;
    }
}

TEST_F(ChooserTest, RunningRemembersTheExactChoiceForNextTime) {
    const std::string macro = Macros.Write("my demo.mac", "");
    {
        // This chooser is destroyed at the end of the block, so the second one can learn the
        // choice only from the settings.
        const auto chooser = ShownChooser();
        Type(*chooser, Q(macro));
        QTest::mouseClick(chooser->btnRun, Qt::LeftButton);
        EXPECT_EQ(chooser->result(), mrOk);
        EXPECT_FALSE(chooser->isVisible());
    }
    EXPECT_EQ(Remembered().value("Custom").toString(), Q(macro));
    // Read by the constructor, before the list is filled, and kept when it is.
    const auto again = NewChooser();
    EXPECT_EQ(again->cbCustom->currentText(), Q(macro));
    EXPECT_TRUE(again->btnRun->isEnabled());
    again->show();
    again->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(again.get()));
    EXPECT_EQ(again->cbCustom->currentText(), Q(macro));
    // The built-in macro and "my demo.mac": the remembered path is matched with its list entry and
    // not added as a third.
    EXPECT_EQ(again->cbCustom->count(), 2);
    EXPECT_TRUE(UI.Boxes.empty());
}

TEST_F(ChooserTest, AChoiceThatCannotBeRememberedIsSaidAndTheRunGoesAhead) {
    QTemporaryDir blocked;
    // An ordinary file stands where the settings path needs a folder, so "file/config" cannot be
    // created and storing the choice fails.
    QFile(blocked.filePath(QStringLiteral("file"))).open(QIODevice::WriteOnly);
    // A new path affects only QSettings objects made afterwards, so it is set before the chooser
    // exists.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       blocked.filePath(QStringLiteral("file/config")));
    const auto chooser = ShownChooser();
    QTest::mouseClick(chooser->btnRun, Qt::LeftButton);
    // The path is shared by the whole process. It is put back before the checks, because a failing
    // ASSERT returns at once and would leave the blocked path to later tests.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       qEnvironmentVariable("XDG_CONFIG_HOME"));
    EXPECT_EQ(chooser->result(), mrOk);
    ASSERT_EQ(UI.Errors().size(), 1u);
    EXPECT_THAT(UI.Errors()[0], HasSubstr("could not be remembered"));
}

TEST_F(ChooserTest, TheEditorGetsThePathAsOneArgumentAndNewGetsSlashNew) {
    testing_support::WriteArgumentRecorder(EditorDir, "tamblo");
    // Spaces and a semicolon would split or cut the path if it went through a shell command line.
    // The check below accepts exactly two entries, "1" and the whole path.
    std::filesystem::create_directory(Macros.Path() + "/my macros; v2");
    const std::string macro = Macros.Write("my macros; v2/demo one.mac", "");
    const auto chooser = ShownChooser();
    Type(*chooser, Q(macro));
    ASSERT_TRUE(chooser->btnEdit->isEnabled());
    QTest::mouseClick(chooser->btnEdit, Qt::LeftButton);
    EXPECT_THAT(testing_support::RecordedArguments(EditorDir), Optional(ElementsAre("1", macro)));
    EXPECT_TRUE(chooser->isVisible()) << "the chooser stays open";

    // Without this, the record of the first click could pass for that of the second.
    std::filesystem::remove(EditorDir.Path() + "/args.txt");
    QTest::mouseClick(chooser->btnNew, Qt::LeftButton);
    EXPECT_THAT(testing_support::RecordedArguments(EditorDir), Optional(ElementsAre("1", "/new")));
    EXPECT_TRUE(UI.Boxes.empty());
}

TEST_F(ChooserTest, AnEditorThatIsNotThereOrCannotStartIsNamedInABox) {
    auto chooser = ShownChooser();
    QTest::mouseClick(chooser->btnNew, Qt::LeftButton);
    ASSERT_EQ(UI.Errors().size(), 1u);
    EXPECT_THAT(UI.Errors()[0], HasSubstr("Cannot start tamblo"));

    // There, but no program: it cannot be started.
    const std::string broken = EditorDir.Write("tamblo",
                                               "\x7f"
                                               "ELF but not really");
    // The execute permission lets the file be found as the editor, so the failure comes from
    // starting it. The box then names the full path, where the earlier one, with nothing found,
    // names just "tamblo".
    std::filesystem::permissions(broken, std::filesystem::perms::owner_all);
    QTest::mouseClick(chooser->btnNew, Qt::LeftButton);
    ASSERT_EQ(UI.Errors().size(), 2u);
    EXPECT_THAT(UI.Errors()[1], HasSubstr("Cannot start " + broken));
    EXPECT_TRUE(chooser->isVisible());
}

TEST_F(ChooserTest, TheLayoutKeepsItsDesignedPlacesAtTheScreensScale) {
    const auto chooser = ShownChooser();
    // Every control inside the group box, none running into the next one on its row.
    for (QWidget* control : std::initializer_list<QWidget*>{
             chooser->Label6, chooser->cbCustom, chooser->tEdit, chooser->btnEdit, chooser->tRun,
             chooser->btnRun, chooser->btnNew}) {
        // A widget's geometry is relative to its parent, so the containment check below means
        // something only if the group box is the direct parent.
        EXPECT_EQ(control->parentWidget(), static_cast<QWidget*>(chooser->GroupBox1))
            << control->objectName().toStdString();
        EXPECT_TRUE(chooser->GroupBox1->rect().contains(control->geometry()))
            << control->objectName().toStdString();
    }
    // Gives the x just past the drawn text. The ampersand marks the mnemonic and is not drawn, so
    // it is not measured: at x 10, "&Go" counts as "Go", and a width of 15 gives 25.
    const auto textEnd = [](QLabel* label) {
        return label->x() + label->fontMetrics().horizontalAdvance(label->text().remove(u'&'));
    };
    EXPECT_LE(textEnd(chooser->tEdit), chooser->btnEdit->x());
    EXPECT_LE(textEnd(chooser->tRun), chooser->btnRun->x());
    // QRect::right() is the last pixel inside: x 10 and width 20 give 29, so the neighbour may
    // start at 30. Hence the strict comparison here, while a text end may equal the next x.
    EXPECT_LT(chooser->btnEdit->geometry().right(), chooser->tRun->x());
    EXPECT_LT(chooser->btnRun->geometry().right(), chooser->btnNew->x());
    EXPECT_EQ(chooser->windowTitle(), "Quorvex demo");
    EXPECT_EQ(chooser->GroupBox1->title(), "Macro");
}

}  // namespace
