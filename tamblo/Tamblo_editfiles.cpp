// The file commands of the editor's main window, the files dropped on it, and the questions that
// guard unsaved work.
#include <QAction>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTimer>
#include <QUrl>

#include "colormemo/colormemo.h"
#include "platform/classlib/exceptions.h"
#include "tamblo/Tamblo_edit.h"
#include "tamblo/Tamblo_files.h"
#include "tamblo/Tamblo_settings.h"

namespace {

// An untitled document has an empty path and so no folder. The test comes first because QFileInfo
// leaves absolutePath() undefined for an empty path. For /home/a/x.mac the result is /home/a.
QString FolderOf(const QString& path) {
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

const QString kCloseCaption = QStringLiteral("Close");

}  // namespace

// Keeps a command's standard exceptions from passing through Qt's event loop, which does not
// support them. An exception abandons the rest of the command, so the steps after a failed save or
// load do not run. EAbort is caught first, and ends the command without a message.
void TEditForm::RunCommand(const std::function<void()>& command) {
    try {
        command();
    } catch (const classlib::EAbort&) {
    } catch (const std::exception& error) {
        ui_.ShowError(this, QString::fromStdString(error.what()));
    }
}

// SavePane is told the pane but no path, so callers must have set the file name before they come
// here. If it raises, the selection stays as it was.
void TEditForm::SaveMacro() {
    SavePane(TFilePane::Macro);
    ResetPaneSelection(*MacMemo);
}

void TEditForm::SaveKeys() {
    SavePane(TFilePane::Keys);
    ResetPaneSelection(*KeysMemo);
}

// The result has three states. Callers must test the optional itself for Cancel before they look
// at the bool in it: an empty result means stop, while false means go on without saving.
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

// True means that the caller may now replace the text: it was unchanged, the user gave it up, or
// it has been saved. Cancel in the question or in the file dialog gives false. A save that fails
// raises instead, so under RunCommand the caller never gets to the step that discards the text.
bool TEditForm::QuerySaveMacro() {
    const TEditState& state = document_.State();
    if (!state.MacModified) return true;
    const QString name = state.MacFileName.isEmpty() ? QStringLiteral("Document")
                                                     : QFileInfo(state.MacFileName).fileName();
    const std::optional<bool> save =
        AskToSave(name + QStringLiteral(" has changed: save changes?"));
    if (!save) return false;
    if (!*save) return true;  // nothing saved
    if (state.MacFileName.isEmpty()) {
        const std::optional<QString> chosen =
            ui_.ChooseFile(this, SaveMacDialog, state.MacFileName, FolderOf(state.MacFileName));
        if (!chosen) return false;
        SetMacFileName(*chosen);
    }
    SaveMacro();
    // For a macro that was untitled, this has to be the name chosen above, so state must follow
    // the document and not be a copy taken at the start.
    AddRecentFile(state.MacFileName);
    TouchResourceScripts();
    return true;
}

// The keys have no modified flag: they count as changed while the pane's text differs from what
// was last loaded or saved, so that a changed value is never lost without a question, and an
// edit undone back to the saved text asks nothing.
bool TEditForm::QuerySaveKeys() {
    const TEditState& state = document_.State();
    if (!document_.KeysDiffer()) return true;
    const QString name = state.KeysFileName.isEmpty() ? QStringLiteral("Keys")
                                                      : QFileInfo(state.KeysFileName).fileName();
    const std::optional<bool> save =
        AskToSave(name + QStringLiteral(" have changed: save changes?"));
    if (!save) return false;
    if (!*save) return true;  // nothing saved
    if (state.KeysFileName.isEmpty()) {
        const std::optional<QString> chosen =
            ui_.ChooseFile(this, SaveKeysDialog, QString(), QString());
        if (!chosen) return false;
        // Set before SaveKeys, which takes no path of its own.
        document_.SetKeysFileName(*chosen);
    }
    SaveKeys();
    return true;
}

void TEditForm::New1Click() {
    RunCommand([&] {
        if (!QuerySaveMacro()) return;
        // Clearing the pane is itself a change of its text, so the modified flag is cleared after
        // it.
        MacMemo->clear();
        document_.ForgetMacroFile();
        SetMacFileName(QString());
        document_.ClearMacModified();
        // The empty name makes the next start without an argument open no macro, instead of the
        // one used before.
        TEditorSettings().SetMacroFile(QString());
    });
}

void TEditForm::Open1Click() {
    RunCommand([&] {
        // The question comes before the dialog, so cancelling either one leaves the pane as it is.
        if (!QuerySaveMacro()) return;
        const std::optional<QString> chosen =
            ui_.ChooseFile(this, OpenMacDialog, QString(), FolderOf(document_.State().MacFileName));
        if (!chosen) return;
        OpenMacroFile(*chosen);
    });
}

// Callers must have asked QuerySaveMacro first, since the pane's text is replaced without a
// question. Loading comes before the rest: if it raises, the title, the settings and the recent
// list still refer to the earlier macro. The modified flag is cleared after the load, which
// changes the text too.
void TEditForm::OpenMacroFile(const QString& path) {
    LoadPane(TFilePane::Macro, path);
    ResetPaneSelection(*MacMemo);
    SetMacFileName(path);
    document_.ClearMacModified();
    TEditorSettings().SetMacroFile(path);
    AddRecentFile(path);
}

void TEditForm::Save1Click() {
    if (document_.State().MacFileName.isEmpty()) {
        // Called outside RunCommand, because SaveAs1Click brings its own.
        SaveAs1Click();
        return;
    }
    RunCommand([&] { SaveMacroAndRemember(); });
}

void TEditForm::SaveAs1Click() {
    RunCommand([&] {
        const QString& name = document_.State().MacFileName;
        const std::optional<QString> chosen =
            ui_.ChooseFile(this, SaveMacDialog, name, FolderOf(name));
        if (!chosen) return;
        SetMacFileName(*chosen);  // the title changes before the file is written
        SaveMacroAndRemember();
    });
}

// The order matters. A macro that could not be written is not remembered, as SaveMacro raises
// first. The scripts come last because reading one of them may raise, and by then the macro is
// saved, stored in the settings and listed.
void TEditForm::SaveMacroAndRemember() {
    SaveMacro();
    TEditorSettings().SetMacroFile(document_.State().MacFileName);
    AddRecentFile(document_.State().MacFileName);
    TouchResourceScripts();
}

void TEditForm::Openkeys1Click() {
    RunCommand([&] {
        if (!QuerySaveKeys()) return;
        const std::optional<QString> chosen = ui_.ChooseFile(
            this, OpenKeysDialog, QString(), FolderOf(document_.State().KeysFileName));
        if (!chosen) return;
        OpenKeysFile(*chosen);
    });
}

void TEditForm::OpenKeysFile(const QString& path) {
    document_.SetKeysFileName(path);
    LoadPane(TFilePane::Keys, path);
    ResetPaneSelection(*KeysMemo);
    // Follows LoadPane, so that the text now in the pane is the one later changes are measured
    // against in QuerySaveKeys.
    document_.KeysLoaded();
    TEditorSettings().SetKeysFile(path);
}

void TEditForm::Savekeys1Click() {
    if (document_.State().KeysFileName.isEmpty()) {
        Savekeysas1Click();
        return;
    }
    RunCommand([&] { SaveKeysAndRemember(); });
}

void TEditForm::Savekeysas1Click() {
    RunCommand([&] {
        const QString& name = document_.State().KeysFileName;
        const std::optional<QString> chosen =
            ui_.ChooseFile(this, SaveKeysDialog, name, FolderOf(name));
        if (!chosen) return;
        document_.SetKeysFileName(*chosen);
        SaveKeysAndRemember();
    });
}

// Keys go neither into the recent list nor through the resource scripts; both serve macros alone.
void TEditForm::SaveKeysAndRemember() {
    SaveKeys();
    TEditorSettings().SetKeysFile(document_.State().KeysFileName);
}

// Recent files.

void TEditForm::AddRecentFile(const QString& path) {
    recent_.Add(path);
    recent_.Write();
}

// The list is pruned here rather than at start-up, so that a file that comes back (a drive
// mounted again) is offered again, and start-up looks at no file it does not open.
void TEditForm::File1Click() {
    recent_.Prune([this](const QString& path) { return files_.FileExists(path); });
    // Clearing the menu deletes the actions it owns together with their connections, so the
    // entries can be built afresh at each opening.
    Recent1->clear();
    const QStringList& paths = recent_.Files();
    for (int i = 0; i < paths.size(); ++i) {
        // A copy for the lambda to keep, as it runs long after this function has returned.
        const QString path = paths[i];
        // The number becomes the access key, and an ampersand in the path is doubled so that it
        // shows as itself: /a&b.mac in first place reads "&1 /a&&b.mac". The path is put in by the
        // last arg(), so a "%1" in a file name is left alone.
        QAction* item = Recent1->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QString(path).replace(u'&', "&&")));
        connect(item, &QAction::triggered, this, [this, path] { RecentClick(path); });
    }
    Recent1->menuAction()->setEnabled(!paths.isEmpty());
}

void TEditForm::RecentClick(const QString& path) {
    RunCommand([&] {
        if (QuerySaveMacro()) OpenMacroFile(path);
    });
}

// Files dropped on the window.

TEditForm::TDroppedFiles TEditForm::DroppedFiles(const QMimeData& data) {
    TDroppedFiles dropped;
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile()) continue;
        const QString path = QFileInfo(url.toLocalFile()).absoluteFilePath();
        const QString suffix = QFileInfo(path).suffix();
        // The first file of each kind wins and the others are ignored: a.mac, b.MAC, c.key and
        // n.txt dropped together give a.mac as the macro and c.key as the keys.
        if (dropped.macro.isEmpty() && suffix.compare(u"mac", Qt::CaseInsensitive) == 0)
            dropped.macro = path;
        else if (dropped.keys.isEmpty() && suffix.compare(u"key", Qt::CaseInsensitive) == 0)
            dropped.keys = path;
    }
    return dropped;
}

// Enter, move and drop share this one test, so the drag is accepted on the way for just those
// files that the drop would take. On false the caller hands the event to the base class.
bool TEditForm::HandleFileDrag(QEvent& event) {
    auto& drag = static_cast<QDropEvent&>(event);  // a drag enter or move is a drop event too
    if (drag.mimeData() == nullptr) return false;
    // Holds the paths themselves, because the mime data belongs to the drag and cannot be relied
    // on once the delayed opening runs.
    const TDroppedFiles dropped = DroppedFiles(*drag.mimeData());
    if ((dropped.macro.isEmpty() && dropped.keys.isEmpty()) ||
        !(drag.possibleActions() & Qt::CopyAction))
        return false;
    drag.setDropAction(Qt::CopyAction);  // the files stay where they are
    drag.accept();
    // The source of the drag waits until the drop is taken: the questions come after that.
    if (event.type() == QEvent::Drop)
        QTimer::singleShot(0, this, [this, dropped] { OpenDroppedFiles(dropped); });
    return true;
}

// Each file gets its own RunCommand, so a Cancel or a failure over the macro does not keep the
// keys from being opened.
void TEditForm::OpenDroppedFiles(const TDroppedFiles& dropped) {
    if (!dropped.macro.isEmpty())
        RunCommand([&] {
            if (QuerySaveMacro()) OpenMacroFile(dropped.macro);
        });
    if (!dropped.keys.isEmpty())
        RunCommand([&] {
            if (QuerySaveKeys()) OpenKeysFile(dropped.keys);
        });
}

void TEditForm::dragEnterEvent(QDragEnterEvent* event) {
    if (!HandleFileDrag(*event)) QMainWindow::dragEnterEvent(event);
}

void TEditForm::dragMoveEvent(QDragMoveEvent* event) {
    if (!HandleFileDrag(*event)) QMainWindow::dragMoveEvent(event);
}

void TEditForm::dropEvent(QDropEvent* event) {
    if (!HandleFileDrag(*event)) QMainWindow::dropEvent(event);
}
