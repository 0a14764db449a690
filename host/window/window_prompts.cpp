/*
 * Puts the window's questions to the user in modal Qt dialogs, each call blocking until its box
 * closes. Qt reports a cancelled choice in several ways: an empty file name, an invalid colour, a
 * flag left false. The methods turn these into an empty optional or a Cancel answer, so that
 * callers need not know Qt's conventions. No state is kept between calls.
 */
#include "host/window/window_prompts.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include "platform/ide/ide.h"

TSaveAnswer TQtWindowPrompts::AskSaveChanges(QWidget* parent, const QString& text,
                                             bool offerDiscard) {
    QMessageBox::StandardButtons buttons = QMessageBox::Save | QMessageBox::Cancel;
    // Without this button the user can save or cancel, but not go on and lose the changes.
    if (offerDiscard) buttons |= QMessageBox::Discard;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Quorvex"), text, buttons, parent);
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
        case QMessageBox::Save:
            return TSaveAnswer::Save;
        case QMessageBox::Discard:
            return TSaveAnswer::Discard;
        // Closing the box or pressing Escape counts as Cancel, so dismissing the question neither
        // saves nor discards.
        default:
            return TSaveAnswer::Cancel;
    }
}

std::optional<QString> TQtWindowPrompts::ChooseProject(QWidget* parent, const QString& folder) {
    // The star goes before the suffix: a suffix of ".abc" would give the filter "Projects
    // (*.abc)".
    const QString filter =
        QStringLiteral("Projects (*%1)").arg(QString::fromLatin1(ide::kProjectFileSuffix));
    const QString chosen =
        QFileDialog::getOpenFileName(parent, QStringLiteral("Open Project"), folder, filter);
    if (chosen.isEmpty()) return std::nullopt;
    return chosen;
}

void TQtWindowPrompts::ShowError(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, QStringLiteral("Quorvex"), text);
}

void TQtWindowPrompts::ShowAbout(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::about(parent, title, text);
}

std::optional<QString> TQtWindowPrompts::EditLines(QWidget* parent, const QString& title,
                                                   const QString& lines) {
    // The flag tells an emptied text from a cancelled dialog: deleting every line and accepting
    // returns an empty string, not nullopt.
    bool ok = false;
    const QString edited =
        QInputDialog::getMultiLineText(parent, title, QStringLiteral("Lines:"), lines, &ok);
    if (!ok) return std::nullopt;
    return edited;
}

std::optional<QString> TQtWindowPrompts::ChooseMacroFile(QWidget* parent,
                                                         const QString& suggested) {
    // Qt's save dialog itself asks before an existing file is chosen, so no such question follows
    // here.
    const QString chosen = QFileDialog::getSaveFileName(
        parent, QStringLiteral("Save Form as Macro"), suggested, QStringLiteral("Macros (*.mac)"));
    if (chosen.isEmpty()) return std::nullopt;
    return chosen;
}

TConflictAnswer TQtWindowPrompts::AskConflict(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Quorvex"), text, QMessageBox::Cancel,
                    parent);
    // These two buttons are not standard ones, so the answer is read by comparing clickedButton()
    // with these pointers, not from what exec() returns. The box owns both buttons.
    QPushButton* overwrite = box.addButton(QStringLiteral("&Overwrite"), QMessageBox::AcceptRole);
    QPushButton* reload = box.addButton(QStringLiteral("&Reload"), QMessageBox::ResetRole);
    // A stray Enter then neither overwrites the files nor reloads the project.
    box.setDefaultButton(QMessageBox::Cancel);
    box.exec();
    if (box.clickedButton() == overwrite) return TConflictAnswer::Overwrite;
    if (box.clickedButton() == reload) return TConflictAnswer::Reload;
    return TConflictAnswer::Cancel;
}

std::optional<QString> TQtWindowPrompts::ChooseFolder(QWidget* parent, const QString& title,
                                                      const QString& folder) {
    const QString chosen = QFileDialog::getExistingDirectory(parent, title, folder);
    if (chosen.isEmpty()) return std::nullopt;
    return chosen;
}

std::optional<QColor> TQtWindowPrompts::ChooseColor(QWidget* parent, const QColor& initial) {
    const QColor chosen = QColorDialog::getColor(initial, parent);
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
}

std::optional<QString> TQtWindowPrompts::ChoosePicture(QWidget* parent) {
    // The second filter lets the user pick a file of any kind, so the result still has to be
    // checked as a picture when it is loaded.
    const QString chosen =
        QFileDialog::getOpenFileName(parent, QStringLiteral("Load Picture"), QString(),
                                     QStringLiteral("Pictures (*.ico *.bmp);;All files (*)"));
    if (chosen.isEmpty()) return std::nullopt;
    return chosen;
}
