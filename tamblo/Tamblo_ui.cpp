/*
 * Carries out the editor's questions and desktop requests with Qt's modal dialogs, the desktop's
 * open action and the native window's frame. Each dialog blocks until the user answers, and its
 * result is turned into an optional, a bool or a TAnswer, so callers see no Qt button codes. A
 * cancelled file or line dialog comes back as nothing. The guide folder is worked out from the
 * program's own place and serves as the base for what is opened.
 */
#include "tamblo/Tamblo_ui.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QWidget>
#include <QWindow>

#include "platform/os/programs.h"

namespace {

// "Macros (*.mac)|*.mac" as the name filters of a Qt file dialog.
QStringList NameFilters(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    // Parts are taken in twos, and a last part without a partner is dropped. Qt separates patterns
    // by spaces, so "Text|*.txt;*.log" becomes "Text (*.txt *.log)", while "Macros (*.mac)|*.mac"
    // already shows its pattern and stays as it is.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(u';', u' ');
        const QString description = parts[i];
        const QString inParentheses = QStringLiteral("(%1)").arg(patterns);
        filters << (description.contains(inParentheses) ? description
                                                        : description + u' ' + inParentheses);
    }
    return filters;
}

}  // namespace

std::optional<QString> TQtEditorUi::ChooseFile(QWidget* parent, const TFileDialog& dialog,
                                               const QString& fileName, const QString& initialDir) {
    QFileDialog box(parent);
    box.setAcceptMode(dialog.kind == TFileDialog::Open ? QFileDialog::AcceptOpen
                                                       : QFileDialog::AcceptSave);
    box.setFileMode(dialog.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    box.setOption(QFileDialog::DontConfirmOverwrite, !dialog.overwritePrompt);
    box.setDefaultSuffix(dialog.defaultExt);
    box.setNameFilters(NameFilters(dialog.filter));
    // The folder is set before the file, so that a fileName with a path of its own can still lead
    // the dialog elsewhere.
    if (!initialDir.isEmpty()) box.setDirectory(initialDir);
    if (!fileName.isEmpty()) box.selectFile(fileName);
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return std::nullopt;
    return box.selectedFiles().constFirst();
}

TAnswer TQtEditorUi::AskYesNoCancel(QWidget* parent, const QString& text, const QString& caption) {
    QMessageBox box(QMessageBox::NoIcon, caption, text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return TAnswer::Yes;
        case QMessageBox::No:
            return TAnswer::No;
        // Closing the box or pressing Escape counts as Cancel too.
        default:
            return TAnswer::Cancel;
    }
}

bool TQtEditorUi::AskYesNo(QWidget* parent, const QString& text, const QString& caption) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    return box.exec() == QMessageBox::Yes;
}

void TQtEditorUi::ShowError(QWidget* parent, const QString& message) {
    // Captioned like the window, whose title names the macro and the program.
    const QString caption =
        parent ? parent->window()->windowTitle() : QGuiApplication::applicationDisplayName();
    QMessageBox::critical(parent, caption, message);
}

std::optional<int> TQtEditorUi::AskLineNumber(QWidget* parent, int current, int lineCount) {
    bool ok = false;
    const int line = QInputDialog::getInt(parent, QStringLiteral("Go to line"),
                                          QStringLiteral("Line (1 - %1):").arg(lineCount), current,
                                          1, lineCount, 1, &ok);
    // Cancelling also returns a number, so only ok tells it from a chosen line.
    if (!ok) return std::nullopt;
    return line;
}

QString GuideFolder() {
    // The macro must be a string literal, since it is joined to "/" at compile time; cleanPath
    // then folds any ".." in the result.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/" TAMBLO_GUIDE_FROM_PROGRAM));
}

void TQtEditorUi::ShellOpen(QWidget*, const QString& target) {
    // A bare file name is found where the guide lies, wherever the program was started from.
    os::DesktopOpen(target, GuideFolder());
}

QMargins TQtEditorUi::FrameMargins(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    // Before the native window exists there is no handle, and the null margins make
    // TWindowPlacement keep its wanted bounds for a later event.
    return handle ? handle->frameMargins() : QMargins();
}
