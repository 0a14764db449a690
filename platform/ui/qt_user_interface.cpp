#include "platform/ui/qt_user_interface.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/qttext/qt_text.h"
#include "platform/ui/values_form.h"

namespace {

constexpr int kTitleBarButtonsWidth = 120;  // a title bar's icon and close, minimise, maximise

const struct {
    int Id;
    QMessageBox::StandardButton Button;
} kButtonMap[] = {
    {ui::IDOK, QMessageBox::Ok},
    {ui::IDCANCEL, QMessageBox::Cancel},
    {ui::IDYES, QMessageBox::Yes},
    {ui::IDNO, QMessageBox::No},
};

QMessageBox::StandardButton StandardButtonOf(int id) {
    for (const auto& entry : kButtonMap) {
        if (entry.Id == id) return entry.Button;
    }
    return QMessageBox::NoButton;
}

}  // namespace

int TQtUserInterface::MessageBox(std::string_view text, std::string_view caption, unsigned flags) {
    // A box shows CR LF as one break; a lone CR would show as a stray mark.
    QString body = DecodeText(text);
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
    QMessageBox box(QMessageBox::NoIcon, DecodeText(caption), body, QMessageBox::NoButton, parent_);
    // Scripts generate code and markup; a box shows their text as it is, never rendered.
    box.setTextFormat(Qt::PlainText);
    const std::span<const ui::TButton> buttons = ui::ButtonsOf(flags);
    for (const ui::TButton& button : buttons) box.addButton(StandardButtonOf(button.Id));
    box.setDefaultButton(StandardButtonOf(buttons.front().Id));
    // A box sizes itself to its text alone, and a desktop cuts a caption wider than that
    // ("G..." for "Greeting"): room for the caption and the title bar's own buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int captionWidth =
            box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarButtonsWidth;
        grid->addItem(new QSpacerItem(captionWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    box.exec();
    const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
    for (const auto& entry : kButtonMap) {
        if (entry.Button == pressed) return entry.Id;
    }
    return ui::IDCANCEL;  // closed without a button
}

void TQtUserInterface::ErrorBox(std::string_view text, std::string_view caption) {
    MessageBox(text, caption, ui::MB_OK);
}

bool TQtUserInterface::ShiftDown() {
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

void TQtUserInterface::EditValues(classlib::TStringList& keys, classlib::TStringList& values) {
    TZedoDirGetValuesForm form(parent_);
    ShowValues(form, keys, values);
}
