// The file commands of the editor's main window, and the questions that guard unsaved work.
#include <QFileInfo>
#include <QPlainTextEdit>

#include "colormemo/colormemo.h"
#include "editor/Tamblo_edit.h"
#include "editor/Tamblo_settings.h"
#include "platform/vcl/exceptions.h"

namespace {

// An untitled file has no folder, so the empty path is passed on as empty.
QString FolderOf(const QString& path) {
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

const QString kCloseCaption = QStringLiteral("Close");

}  // namespace

// EAbort ends the command silently, while any other std::exception shows its message. The steps
// inside a command rely on this: a throw skips the rest, so the order of the steps decides what a
// failed command leaves behind.
void TEditForm::RunCommand(const std::function<void()>& command) {
    try {
        command();
    } catch (const vcl::EAbort&) {
    } catch (const std::exception& error) {
        ui_.ShowError(this, QString::fromStdString(error.what()));
    }
}

// Writes to the path in state_.MacFileName, which must be set before the call. The modified flag
// is cleared last, so a save that throws leaves the macro marked as changed.
void TEditForm::SaveMacro() {
    SavePane(*MacMemo, macFile_, state_.MacFileName);
    ResetPaneSelection(*MacMemo);
    state_.MacModified = false;
}

void TEditForm::SaveKeys() {
    SavePane(*KeysMemo, keysFile_, state_.KeysFileName);
    ResetPaneSelection(*KeysMemo);
    // Counted only once the save has succeeded, so the number belongs to text that is in the file.
    state_.KeysLineCount = PaneLineCount(PaneText(*KeysMemo));
}

// Has three outcomes: true to save, false to go on without saving, and no value for cancel.
// Callers must test for a value first, since false and no value lead opposite ways.
std::optional<bool> TEditForm::AskToSave(const QString& question) {
    switch (ui_.AskYesNoCancel(this, question, kCloseCaption)) {
        case TAnswer::Yes:
            return true;
        case TAnswer::No:
            return false;
        case TAnswer::Cancel:
            break;
    }
    return std::nullopt;
}

// Returns true when the caller may discard the text: it was unchanged, was saved, or the user
// declined to save. A failed save throws through to the caller's RunCommand, so the caller does
// not get to clear or replace the pane.
bool TEditForm::QuerySaveMacro() {
    if (!state_.MacModified) return true;
    const QString name = state_.MacFileName.isEmpty() ? QStringLiteral("Document")
                                                      : QFileInfo(state_.MacFileName).fileName();
    const std::optional<bool> save =
        AskToSave(name + QStringLiteral(" has changed: save changes?"));
    if (!save) return false;
    if (!*save) return true;  // nothing saved
    if (state_.MacFileName.isEmpty()) {
        const std::optional<QString> chosen =
            ui_.ChooseFile(this, SaveMacDialog, state_.MacFileName, FolderOf(state_.MacFileName));
        // Cancelling the file dialog counts as cancelling the whole command, so the text is not
        // lost for want of a name.
        if (!chosen) return false;
        SetMacFileName(*chosen);
    }
    SaveMacro();
    TouchResourceScripts();
    return true;
}

// The keys have no modified flag: they count as changed while the pane's text differs from what
// was last loaded or saved, so that a changed value is never lost without a question, and an
// edit undone back to the saved text asks nothing.
bool TEditForm::QuerySaveKeys() {
    if (!keysFile_.Differs(PaneText(*KeysMemo))) return true;
    const QString name = state_.KeysFileName.isEmpty() ? QStringLiteral("Keys")
                                                       : QFileInfo(state_.KeysFileName).fileName();
    const std::optional<bool> save =
        AskToSave(name + QStringLiteral(" have changed: save changes?"));
    if (!save) return false;
    if (!*save) return true;  // nothing saved
    if (state_.KeysFileName.isEmpty()) {
        const std::optional<QString> chosen =
            ui_.ChooseFile(this, SaveKeysDialog, QString(), QString());
        if (!chosen) return false;
        // SaveKeys takes its path from state_, so the name has to be in place first.
        state_.KeysFileName = *chosen;
    }
    SaveKeys();
    return true;
}

void TEditForm::New1Click() {
    RunCommand([&] {
        if (!QuerySaveMacro()) return;
        MacMemo->clear();
        macFile_.Clear();
        SetMacFileName(QString());
        // Set after the pane is cleared, so whatever the clearing did to the flag, the new macro
        // starts as unchanged.
        state_.MacModified = false;
        TEditorSettings().WriteString(QStringLiteral("fnmac"), QString());
    });
}

void TEditForm::Open1Click() {
    RunCommand([&] {
        // The question comes before the file dialog. If the user declines to save and then cancels
        // the dialog, the pane and its modified flag are untouched, and the next command asks
        // again.
        if (!QuerySaveMacro()) return;
        const std::optional<QString> chosen =
            ui_.ChooseFile(this, OpenMacDialog, QString(), FolderOf(state_.MacFileName));
        if (!chosen) return;
        // Loading comes before the new name is set, so a load that throws leaves the title and the
        // remembered file name as they were.
        LoadPane(*MacMemo, macFile_, *chosen);
        ResetPaneSelection(*MacMemo);
        SetMacFileName(*chosen);
        state_.MacModified = false;
        TEditorSettings().WriteString(QStringLiteral("fnmac"), state_.MacFileName);
    });
}

void TEditForm::Save1Click() {
    if (state_.MacFileName.isEmpty()) {
        // SaveAs1Click brings its own RunCommand, so it is called outside the one below.
        SaveAs1Click();
        return;
    }
    RunCommand([&] {
        SaveMacro();
        // The settings and the resource scripts are reached only after the file is written; a
        // failed save changes neither.
        TEditorSettings().WriteString(QStringLiteral("fnmac"), state_.MacFileName);
        TouchResourceScripts();
    });
}

void TEditForm::SaveAs1Click() {
    RunCommand([&] {
        const std::optional<QString> chosen =
            ui_.ChooseFile(this, SaveMacDialog, state_.MacFileName, FolderOf(state_.MacFileName));
        if (!chosen) return;
        SetMacFileName(*chosen);  // the title changes before the file is written
        SaveMacro();
        TEditorSettings().WriteString(QStringLiteral("fnmac"), state_.MacFileName);
        TouchResourceScripts();
    });
}

void TEditForm::Openkeys1Click() {
    RunCommand([&] {
        // QuerySaveKeys compares the pane with the last loaded or saved text, so it has to run
        // before LoadPane replaces both.
        if (!QuerySaveKeys()) return;
        const std::optional<QString> chosen =
            ui_.ChooseFile(this, OpenKeysDialog, QString(), FolderOf(state_.KeysFileName));
        if (!chosen) return;
        state_.KeysFileName = *chosen;
        LoadPane(*KeysMemo, keysFile_, *chosen);
        ResetPaneSelection(*KeysMemo);
        // Taken from the pane after loading, so it counts the new file's lines.
        state_.KeysLineCount = PaneLineCount(PaneText(*KeysMemo));
        TEditorSettings().WriteString(QStringLiteral("fnkeys"), *chosen);
    });
}

void TEditForm::Savekeys1Click() {
    if (state_.KeysFileName.isEmpty()) {
        Savekeysas1Click();
        return;
    }
    RunCommand([&] {
        SaveKeys();
        TEditorSettings().WriteString(QStringLiteral("fnkeys"), state_.KeysFileName);
    });
}

void TEditForm::Savekeysas1Click() {
    RunCommand([&] {
        const std::optional<QString> chosen = ui_.ChooseFile(
            this, SaveKeysDialog, state_.KeysFileName, FolderOf(state_.KeysFileName));
        // Cancelling leaves the old name, the file and the settings alone.
        if (!chosen) return;
        state_.KeysFileName = *chosen;
        SaveKeys();
        TEditorSettings().WriteString(QStringLiteral("fnkeys"), state_.KeysFileName);
    });
}
