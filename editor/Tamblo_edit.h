// TEditForm, the editor's main window: the keys pane, the macro pane and the output pane that
// shows the macro expanded with those keys, refreshed on every change of either pane.
//
// The window opens and saves macro files (*.mac) and keys files (*.key), asks before unsaved
// work is lost, keeps its files and layout in the settings, and marks the resource scripts that
// name a saved macro as changed. Everything it asks of the user goes through the TEditorUi it is
// given, every file it reads or writes through the TFileStore; both must outlive the window.
#pragma once

#include <QMainWindow>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "editor/Tamblo_placement.h"
#include "editor/Tamblo_text.h"
#include "editor/Tamblo_ui.h"
#include "preprocessor/keytable.h"

class QAction;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QSplitterHandle;
class TColorMemo;
class TFileStore;

struct TEditState {
    bool MacModified = false;  // changed since last loaded, cleared or saved
    // Full path; empty while untitled. "not" until the constructor names the untitled macro,
    // so that the first SetMacFileName("") builds the title.
    QString MacFileName = QStringLiteral("not");
    std::int32_t KeysLineCount = 0;  // the keys pane's lines at the last load or save
    QString KeysFileName;            // full path; empty when none
    bool OutputPending = false;      // a change not yet shown in the output pane
};

class TEditForm : public QMainWindow {
    Q_OBJECT

  public:
    // argument: the program's first command-line argument, when it was given one.
    TEditForm(TEditorUi& ui, TFileStore& files, std::optional<QString> argument,
              QWidget* parent = nullptr);
    ~TEditForm() override;

    // The window that About shows; it must outlive this one.
    void SetAboutForm(QWidget* aboutForm) { aboutForm_ = aboutForm; }

    const TEditState& State() const { return state_; }
    // Called, when set, after each expansion shown in the output pane: the one sign of a
    // refresh that changed nothing in the pane.
    std::function<void()> OnPreviewUpdated;

    void SetMacFileName(const QString& name);
    void RequestPreview();
    void UpdatePreview();
    // The preprocessor's key lookup over the keys pane.
    void FindKey(const std::string& key, bool& found, std::string& value);
    // false: the user cancelled, so the command that asked stops.
    bool QuerySaveMacro();
    bool QuerySaveKeys();
    void TouchResourceScripts();
    // Clears the selection of a pane after a load or save; the text stays as it is.
    void ResetPaneSelection(QPlainTextEdit& pane);

    // The components, owned by the window.
    QPlainTextEdit* KeysMemo = nullptr;
    TColorMemo* MacMemo = nullptr;
    QPlainTextEdit* OutputMemo = nullptr;
    QSplitterHandle* Splitter1 = nullptr;  // right of the keys pane
    QSplitterHandle* Splitter2 = nullptr;  // left of the output pane
    QMenu* File1 = nullptr;
    QMenu* Edit1 = nullptr;
    QMenu* View1 = nullptr;
    QMenu* Help1 = nullptr;
    QAction* New1 = nullptr;
    QAction* Open1 = nullptr;
    QAction* Save1 = nullptr;
    QAction* SaveAs1 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* mUndo = nullptr;
    QAction* mCut = nullptr;
    QAction* mCopy = nullptr;
    QAction* mPaste = nullptr;
    QAction* Keys1 = nullptr;
    QAction* Output1 = nullptr;
    QAction* Openkeys1 = nullptr;
    QAction* Savekeys1 = nullptr;
    QAction* Savekeysas1 = nullptr;
    QAction* About = nullptr;

    const TFileDialog OpenMacDialog{TFileDialog::Open, "mac", "Macros (*.mac)|*.mac", true, false};
    const TFileDialog SaveMacDialog{TFileDialog::Save, "mac", "Macros (*.mac)|*.mac", false, true};
    const TFileDialog OpenKeysDialog{TFileDialog::Open, "key", "Keys (*.key)|*.key", true, false};
    const TFileDialog SaveKeysDialog{TFileDialog::Save, "key", "Keys (*.key)|*.key", false, true};

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void CreateComponents();
    void CreateMenu();
    void StartUp(const std::optional<QString>& argument);
    void ReadKeysGroup();
    void ReadMacroGroup(const std::optional<QString>& argument);
    void ReadLayoutGroup();
    void ReadPaneGroup();

    void New1Click();
    void Open1Click();
    void Save1Click();
    void SaveAs1Click();
    void Exit1Click();
    void Edit1Click();
    void mUndoClick();
    void mCutClick();
    void mCopyClick();
    void mPasteClick();
    void Keys1Click();
    void Output1Click();
    void Openkeys1Click();
    void Savekeys1Click();
    void Savekeysas1Click();
    void AboutClick();
    void MacMemoChange();
    void KeysMemoChange();
    bool FormCloseQuery();
    void FormClose();

    // Runs a menu command; an error ends it with the error box, keeping what it did so far.
    void RunCommand(const std::function<void()>& command);
    // The question before unsaved work goes: whether to save it, nothing when the user cancels.
    std::optional<bool> AskToSave(const QString& question);
    void LoadPane(QPlainTextEdit& pane, TPaneFile& file, const QString& path);
    void SavePane(QPlainTextEdit& pane, TPaneFile& file, const QString& path);
    void SaveMacro();
    void SaveKeys();
    void SetBounds(const QRect& outer);
    // Outer bounds read from the settings, put on a screen and made at least the window's
    // smallest size.
    void RestoreBounds(int left, int top, int width, int height);
    void SetPaneWidths(int keysWidth, int outputWidth);
    void NotePaneWidths();
    void ApplyPaneWidths();
    void ShowKeysPane(bool shown);
    void ShowOutputPane(bool shown);
    QPlainTextEdit* FocusedMemo() const;

    TEditorUi& ui_;
    TFileStore& files_;
    QWidget* aboutForm_ = nullptr;
    QSplitter* panes_ = nullptr;
    TWindowPlacement placement_;
    TEditState state_;
    int keysWidth_ = 0;  // the side panes' widths, kept while they are hidden
    int outputWidth_ = 0;
    TPaneFile keysFile_;
    TPaneFile macFile_;
    QString shownOutput_;  // the output pane's text, which only UpdatePreview changes
    TKeyTable keyTable_;
    bool keyTableStale_ = true;
};

// The text of a pane as its lines joined by "\n", every character as typed.
QString PaneText(const QPlainTextEdit& pane);
