// The IDE's main window: File (New..., Open Project..., Save All, Close Project, Exit) and Help
// (About); the open project as a tree of units and forms, each form's components nested with
// their properties; the selected unit's source and header and its form as drawn, all read only.
// What a run changes stays in the IDE until Save All, or the question asked on the way out.
#pragma once

#include <QMainWindow>

#include "host/window/design_history.h"
#include "platform/ide/ide.h"
#include "platform/ide/library_experts.h"
#include "platform/os/recent_files.h"

class QAction;
class QLabel;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TFormView;
class QMenu;
class QToolBar;
class TPropertyPane;
class TWindowPrompts;

class TIdeWindow : public QMainWindow {
  public:
    // ide, experts and prompts outlive the window.
    TIdeWindow(ide::TIde& ide, const ide::TLibraryExperts& experts, TWindowPrompts& prompts);
    ~TIdeWindow() override;

    // Brings the tree and the panes up to date with the IDE, keeping the selection where the
    // item selected is still there.
    void RefreshView();

    // The menu's commands.
    void FileNew();
    // File > New... for a project in a folder the user picks, the open project closed first.
    void NewProject();
    void OpenProject();
    // Opens the project file, the open project's changes saved first when the user agrees.
    void OpenProjectFile(const QString& projectFile);
    void SaveAll();
    // At the start, the project opened last, when the user asked for it and nothing is open.
    void OpenLastProjectIfAsked();
    // The project, saved, copied to a folder the user picks and opened there.
    void SaveProjectAs();
    // The form shown, as a macro that makes it again, in a file the user picks.
    void SaveFormAsMacro();
    void CloseProject();
    void About();

    QAction* NewAction;
    QAction* NewProjectAction;
    QAction* OpenProjectAction;
    QAction* SaveAllAction;
    QAction* SaveAsAction;
    QAction* SaveFormMacroAction;
    QAction* CloseProjectAction;
    QMenu* RecentMenu;
    QAction* ReopenLastAction;
    QAction* ExitAction;
    QAction* UndoAction;
    QAction* RedoAction;
    QAction* CutAction;
    QAction* CopyAction;
    QAction* PasteAction;
    QAction* AboutAction;

    QTreeWidget* ProjectTree;
    QTabWidget* Panes;
    QPlainTextEdit* SourcePane;
    QPlainTextEdit* HeaderPane;
    TFormView* FormPane;
    TPropertyPane* Properties;
    QToolBar* Palette;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void CreateActions();
    void CreatePanes();
    void CreatePalette();
    // Shows the module of the selected item in the panes.
    void ShowSelected();
    // The tree's item of the component of that name on the form shown becomes the current one.
    void SelectComponentItem(const QString& name);
    // The property pane shows the component of the selected item, or nothing.
    void ShowProperties();
    // The module of the selected item, or null.
    const ide::TModule* ShownModule() const;
    // The unit's source, at the handler of that name.
    void ShowHandler(const std::string& handler);
    void UpdateTitle();
    // pane shows buffer's text, editable; null shows nothing.
    void ShowText(QPlainTextEdit& pane, const ide::TEditBuffer* buffer);
    // What the user typed into the source's or the header's pane goes into its buffer.
    void StoreEditedText(const QPlainTextEdit& pane, bool header);
    // Asks about unsaved changes and saves them when told: true when the window may go.
    bool MayClose();
    // Asks question about the open project's unsaved changes, and saves or drops them as told:
    // true when the project may be let go of (it may be closed already, when they were dropped).
    bool MayLetGoOfProject(const QString& question);
    // Saves every change; false, after saying which files failed, when any did.
    bool SaveEverything();
    // The open project read again from disk, its unsaved changes dropped.
    void ReloadProject();
    // projectFile first among the recent projects.
    void Remember(const std::string& projectFile);
    void FillRecentMenu();
    void RestoreLayout();
    void SaveLayout();

    ide::TIde& ide_;
    const ide::TLibraryExperts& experts_;
    TWindowPrompts& prompts_;
    QSplitter* splitter_;
    TDesignHistory history_;
    bool showingText_ = false;
    os::TRecentFiles recent_;
};
