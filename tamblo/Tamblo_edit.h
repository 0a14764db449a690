// TEditForm, the editor's main window: the keys pane, the macro pane and the output pane that
// shows the macro expanded with those keys, refreshed on every change of either pane.
//
// The window opens and saves macro files (*.mac) and keys files (*.key), also those dropped on it
// and those of File > Recent files, asks before unsaved work is lost, keeps its files and layout
// in the settings, and marks the resource scripts that name a saved macro as changed. Its status
// bar tells where the caret is and how many fault markers the output holds; a double click or
// Enter on an output line that holds a marker takes the macro pane's caret to the macro line that
// made it. Find, Replace and Go to line act on the pane that last had the focus. What it works on,
// the files, their state and the expansion, is its TEditDocument; the window shows it. Everything
// it asks of the user goes through the TEditorUi it is given, every file it reads or writes
// through the TFileStore; both must outlive the window.
#pragma once

#include <QMainWindow>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

#include "tamblo/Tamblo_document.h"
#include "tamblo/Tamblo_placement.h"
#include "platform/os/recent_files.h"
#include "tamblo/Tamblo_ui.h"

class QAction;
class QLabel;
class QMenu;
class QMimeData;
class QPlainTextEdit;
class QSplitter;
class QSplitterHandle;
class QStatusBar;
class QTextBlock;
class TColorMemo;
class TFileStore;
class TFindBar;

class TEditForm : public QMainWindow {
    Q_OBJECT

  public:
    // argument: the program's first command-line argument, when it was given one.
    TEditForm(TEditorUi& ui, TFileStore& files, std::optional<QString> argument,
              QWidget* parent = nullptr);
    ~TEditForm() override;

    // The window that About shows; it must outlive this one.
    void SetAboutForm(QWidget* aboutForm) { aboutForm_ = aboutForm; }

    const TEditDocument& Document() const { return document_; }
    // Called, when set, after each expansion shown in the output pane: the one sign of a
    // refresh that changed nothing in the pane.
    std::function<void()> OnPreviewUpdated;

    void SetMacFileName(const QString& name);
    // After a change of either pane, which the document has marked as not yet shown: refreshes
    // the output pane when it is shown.
    void RequestPreview();
    void UpdatePreview();
    // false: the user cancelled, so the command that asked stops.
    bool QuerySaveMacro();
    bool QuerySaveKeys();
    void TouchResourceScripts();
    // Clears the selection of a pane after a load or save; the text stays as it is.
    void ResetPaneSelection(QPlainTextEdit& pane);

    // The macro files of File > Recent files, newest first, those gone included until the menu
    // is next shown.
    const QStringList& RecentFiles() const { return recent_.Files(); }
    // The pane that Find, Replace, Go to line and the status bar's caret refer to: the memo that
    // had the focus last.
    QPlainTextEdit* ActiveMemo() const { return activeMemo_; }

    const TFileDialog OpenMacDialog{TFileDialog::Open, "mac", "Macros (*.mac)|*.mac", true, false};
    const TFileDialog SaveMacDialog{TFileDialog::Save, "mac", "Macros (*.mac)|*.mac", false, true};
    const TFileDialog OpenKeysDialog{TFileDialog::Open, "key", "Keys (*.key)|*.key", true, false};
    const TFileDialog SaveKeysDialog{TFileDialog::Save, "key", "Keys (*.key)|*.key", false, true};

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // The components, owned by the window; tests find them by their object names.
    QPlainTextEdit* KeysMemo = nullptr;
    TColorMemo* MacMemo = nullptr;
    QPlainTextEdit* OutputMemo = nullptr;
    QSplitterHandle* Splitter1 = nullptr;  // right of the keys pane
    QSplitterHandle* Splitter2 = nullptr;  // left of the output pane
    TFindBar* FindBar = nullptr;           // under the panes, while Find or Replace is open
    QStatusBar* StatusBar1 = nullptr;
    QLabel* CaretLabel = nullptr;
    QLabel* MarkersLabel = nullptr;  // shown with the output pane
    QMenu* File1 = nullptr;
    QMenu* Recent1 = nullptr;  // one item per recent file, made each time File opens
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
    QAction* mFind = nullptr;
    QAction* mFindNext = nullptr;
    QAction* mReplace = nullptr;
    QAction* mGoToLine = nullptr;
    QAction* Keys1 = nullptr;
    QAction* Output1 = nullptr;
    QAction* Openkeys1 = nullptr;
    QAction* Savekeys1 = nullptr;
    QAction* Savekeysas1 = nullptr;
    QAction* About = nullptr;

    void CreateComponents();
    void CreateMenu();
    void StartUp(const std::optional<QString>& argument);
    void ReadKeysGroup();
    void ReadMacroGroup(const std::optional<QString>& argument);
    void ReadLayoutGroup();
    void ReadPaneGroup();
    void ReadRecentGroup();

    void New1Click();
    void Open1Click();
    void Save1Click();
    void SaveAs1Click();
    void Exit1Click();
    void File1Click();
    void RecentClick(const QString& path);
    void Edit1Click();
    void mUndoClick();
    void mCutClick();
    void mCopyClick();
    void mPasteClick();
    void mFindClick();
    void mFindNextClick();
    void mReplaceClick();
    void mGoToLineClick();
    void FindBarReplace();
    void FindBarReplaceAll();
    void FindBarClose();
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
    void LoadPane(TFilePane pane, const QString& path);
    void SavePane(TFilePane pane);
    QPlainTextEdit& PaneOf(TFilePane pane) const;
    void SaveMacro();
    void SaveKeys();
    // Save and Save keys once the file is named: the file is also remembered in the settings,
    // and a saved macro in the recent files and the resource scripts that name it.
    void SaveMacroAndRemember();
    void SaveKeysAndRemember();
    // Load a file into its pane as Open and Open keys do, once the question has let the old
    // text go.
    void OpenMacroFile(const QString& path);
    void OpenKeysFile(const QString& path);
    // Puts path first in the recent files and writes them.
    void AddRecentFile(const QString& path);
    // The macro and keys files among what is dragged over the window: the first of each kind.
    struct TDroppedFiles {
        QString macro;
        QString keys;
    };
    static TDroppedFiles DroppedFiles(const QMimeData& data);
    // Accepts a drag of files to open, or takes the drop of them; false for anything else.
    bool HandleFileDrag(QEvent& event);
    void OpenDroppedFiles(const TDroppedFiles& dropped);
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
    void MemoFocused(QPlainTextEdit* memo);
    void UpdateCaretLabel();
    void ShowMarkerCount(int count);
    // Takes the macro pane's caret to the line that made the marker on block of the output
    // pane; false when the block holds none.
    bool JumpToMarker(const QTextBlock& block);
    // Selects the next match in the active pane, or says in the status bar that there is none.
    void FindNextMatch();

    TEditorUi& ui_;
    TFileStore& files_;
    QWidget* aboutForm_ = nullptr;
    QSplitter* panes_ = nullptr;
    QPlainTextEdit* activeMemo_ = nullptr;
    TWindowPlacement placement_;
    TEditDocument document_;
    int keysWidth_ = 0;  // the side panes' widths, kept while they are hidden
    int outputWidth_ = 0;
    QString shownOutput_;  // the output pane's text, which only UpdatePreview changes
    os::TRecentFiles recent_{QStringLiteral("Tamblo")};
};

// The text of a pane as its lines joined by "\n", every character as typed.
QString PaneText(const QPlainTextEdit& pane);
