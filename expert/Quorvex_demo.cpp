/*
 * Builds a fixed-size dialog for picking a macro, by file path or by a name starting with '*',
 * then opens an editor on it or closes with mrOk. The constructor creates the controls before it
 * restores the saved choice, and each activation refills the list while keeping the typed text.
 * The state of the buttons is decided in cbCustomChange alone, which runs on every change of that
 * text. The run button stores the choice before closing; a failed store or editor start ends in an
 * error box.
 */
#include "expert/Quorvex_demo.h"

#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "platform/classlib/exceptions.h"
#include "platform/os/settings.h"
#include "platform/ui/design_scale.h"

namespace {

const QString kSettingsApplication = QStringLiteral("Zedodir");
const QString kChoiceValue = QStringLiteral("Custom");

// Gives the name in the file system's own encoding, the reverse of the decodeName in FormActivate.
std::string PathBytes(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

// How much wider than designed a label's caption runs in font.
double LabelWidening(const QFont& font, const QString& caption, int designedWidth) {
    // A caption 75 wide in a label designed for 60 gives 1.25. The lower bound of 1 prevents a
    // division by zero.
    return QFontMetricsF(font).horizontalAdvance(caption) / std::max(1, designedWidth);
}

bool FileExists(const QString& text) {
    return !text.isEmpty() && QFileInfo(text).isFile();
}

}  // namespace

TQuorvexDemo::TQuorvexDemo(QWidget* owner, TQuorvexDemoHost host)
    : QDialog(owner), host_(std::move(host)) {
    CreateComponents();
    QString choice;
    try {
        // A missing value gives empty text, which FormActivate later replaces with the first
        // entry, "*BuiltIn".
        choice = os::TSettings(kSettingsApplication).ReadString(kChoiceValue).value_or(QString());
    } catch (const classlib::Exception&) {
        // A choice that cannot be read is no choice.
    }
    cbCustom->setEditText(choice);
    // Setting an empty text on an empty box sends no change signal, so the buttons need this
    // direct call.
    cbCustomChange();
}

void TQuorvexDemo::CreateComponents() {
    setObjectName(QStringLiteral("QuorvexDemo"));
    setWindowTitle(QStringLiteral("Quorvex demo"));
    // Must come before the captions are measured, because LabelWidening is handed this font.
    setFont(DesignFont(*this, QStringLiteral("MS Sans Serif"), 13, QFont::SansSerif));
    const auto scaled = [this](int design) { return Scaled(*this, design); };
    // The fonts here run wider than the designer's: the layout widens as much as the label that
    // runs widest needs, so that no caption runs into the control beside it.
    const double widen =
        std::max({1.0, LabelWidening(font(), QStringLiteral("Macro file:"), scaled(61)),
                  LabelWidening(font(), QStringLiteral("Edit it:"), scaled(35)),
                  LabelWidening(font(), QStringLiteral("Run it:"), scaled(36))});
    // Only horizontal measures widen; tops and heights are just scaled. With scaled(16) at 16 and
    // widen at 1.25, a left of 16 becomes 20.
    const auto wide = [&scaled, widen](int design) {
        return int(std::lround(scaled(design) * widen));
    };
    const auto place = [&](QWidget* widget, const char* name, int left, int top, int width,
                           int height) {
        widget->setObjectName(QString::fromLatin1(name));
        widget->setGeometry(wide(left), scaled(top), wide(width), scaled(height));
    };

    GroupBox1 = new QGroupBox(QStringLiteral("Macro"), this);
    place(GroupBox1, "GroupBox1", 8, 8, 457, 113);
    Label6 = new QLabel(QStringLiteral("Macro &file:"), GroupBox1);
    place(Label6, "Label6", 16, 24, 61, 16);
    cbCustom = new QComboBox(GroupBox1);
    place(cbCustom, "cbCustom", 16, 40, 425, 24);
    cbCustom->setEditable(true);
    cbCustom->setInsertPolicy(QComboBox::NoInsert);
    // Macros that fit what is typed are offered below it; typed text is never rewritten, or a
    // path being typed turns into the first macro it begins (".../D" into ".../Dialog.mac").
    cbCustom->completer()->setCompletionMode(QCompleter::PopupCompletion);
    Label6->setBuddy(cbCustom);
    tEdit = new QLabel(QStringLiteral("Edit it:"), GroupBox1);
    place(tEdit, "tEdit", 16, 76, 35, 16);
    btnEdit = new QPushButton(QStringLiteral("Tam&blo"), GroupBox1);
    place(btnEdit, "btnEdit", 56, 72, 85, 25);
    tRun = new QLabel(QStringLiteral("Run it:"), GroupBox1);
    place(tRun, "tRun", 176, 76, 36, 16);
    btnRun = new QPushButton(QStringLiteral("Zedo&Dir"), GroupBox1);
    place(btnRun, "btnRun", 224, 72, 85, 25);
    btnNew = new QPushButton(QStringLiteral("&New"), GroupBox1);
    place(btnNew, "btnNew", 368, 72, 75, 25);

    setTabOrder(cbCustom, btnEdit);
    setTabOrder(btnEdit, btnRun);
    setTabOrder(btnRun, btnNew);
    // Push buttons in a dialog are auto-default, so Enter in the combo box would otherwise press
    // one of them.
    for (QPushButton* button : {btnEdit, btnRun, btnNew}) button->setAutoDefault(false);

    connect(cbCustom, &QComboBox::editTextChanged, this, &TQuorvexDemo::cbCustomChange);
    connect(btnEdit, &QPushButton::clicked, this, &TQuorvexDemo::btnEditClick);
    connect(btnNew, &QPushButton::clicked, this, &TQuorvexDemo::btnNewClick);
    connect(btnRun, &QPushButton::clicked, this, &TQuorvexDemo::btnRunClick);

    // A dialog border: the client area is fixed.
    setFixedSize(wide(473), scaled(128));
}

void TQuorvexDemo::showEvent(QShowEvent* event) {
    // Centred on the screen, not over the window that opened it.
    if (const QScreen* shownOn = screen()) {
        // The frame rectangle includes the title bar and borders, and move() places the frame's
        // corner, so the whole window is centred.
        QRect frame = frameGeometry();
        frame.moveCenter(shownOn->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

void TQuorvexDemo::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // This event also comes when the window loses activation; only gaining it refills the list,
    // which picks up macros saved in the meantime.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TQuorvexDemo::FormActivate() {
    // Taken before clear(), which also empties the edit text; adding the first item can then put
    // that item's text there.
    QString remembered = cbCustom->currentText();
    cbCustom->clear();
    cbCustom->addItem(QStringLiteral("*BuiltIn"));
    const QString folder =
        QFileInfo(QFile::decodeName(QByteArray::fromStdString(host_.MacroFolder)))
            .absoluteFilePath() +
        u'/';
    const QStringList macros =
        QDir(folder).entryList({QStringLiteral("*.mac")}, QDir::Files, QDir::Name);
    // Items carry the absolute path, so a picked entry can be tested and handed to the editor as
    // it stands.
    for (const QString& macro : macros) cbCustom->addItem(folder + macro);
    if (remembered.isEmpty()) remembered = cbCustom->itemText(0);
    // Setting the text evaluates the buttons again, so a choice that can run can be run.
    cbCustom->setEditText(remembered);
    // Covers the case where the box already shows the remembered text and setEditText sends no
    // signal.
    cbCustomChange();
}

void TQuorvexDemo::cbCustomChange() {
    const QString text = cbCustom->currentText();
    const bool resource = text.startsWith(u'*');
    const bool runnable = FileExists(text) || resource;
    // A '*' name can run but has no file to edit. The editor is searched for last, so typing an
    // incomplete path does not trigger the search.
    const bool editable =
        runnable && !resource && os::FindProgram(kEditorProgram, host_.EditorSearch).has_value();
    tEdit->setEnabled(editable);
    btnEdit->setEnabled(editable);
    tRun->setEnabled(runnable);
    btnRun->setEnabled(runnable);
    btnNew->setEnabled(true);
}

void TQuorvexDemo::StartEditor(const std::string& argument) {
    const std::optional<std::string> editor = os::FindProgram(kEditorProgram, host_.EditorSearch);
    try {
        // Checked here too because the New button stays enabled without an editor. Throwing inside
        // the try lets a missing editor and a failed start share one error box.
        if (!editor) {
            throw classlib::Exception(std::string("Cannot start ") + kEditorProgram +
                                      ": it is neither beside this program nor on PATH");
        }
        os::StartProgram(*editor, {argument});
    } catch (const classlib::Exception& e) {
        host_.UI->ErrorBox(e.Message(), "Error");
    }
}

void TQuorvexDemo::btnEditClick() {
    StartEditor(PathBytes(cbCustom->currentText()));
}

void TQuorvexDemo::btnNewClick() {
    StartEditor("/new");
}

void TQuorvexDemo::btnRunClick() {
    try {
        os::TSettings(kSettingsApplication).WriteString(kChoiceValue, cbCustom->currentText());
    } catch (const classlib::Exception& e) {
        // The run goes ahead: only the remembering failed.
        host_.UI->ErrorBox("The choice could not be remembered: " + e.Message(), "Error");
    }
    // Nothing here runs the macro: the caller has to act on mrOk.
    done(mrOk);
}
