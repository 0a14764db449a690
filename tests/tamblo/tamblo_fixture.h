// A main window started on a temporary folder, with the dialogs and questions scripted and the
// settings cleared before each test.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QSplitterHandle;
class QStatusBar;
class TColorMemo;
class TFindBar;

#include "scripted_ui.h"
#include "tamblo/Tamblo_document.h"
#include "tamblo/Tamblo_edit.h"
#include "tamblo/Tamblo_files.h"

// The real file store, recording which paths were asked for and able to fail on demand.
class TTestFileStore : public TFileStore {
  public:
    std::vector<QString> probed;
    bool failWrites = false;  // the disk fills up halfway through every write
    QString failReadOf;       // a file that cannot be read

    bool FileExists(const QString& path) override;
    std::string ReadFile(const QString& path) override;

  protected:
    bool WriteContents(QIODevice& newFile, std::string_view bytes) override;
};

// The window's widgets, found by the names the window gives them.
struct TWindowParts {
    explicit TWindowParts(TEditForm& form);

    const TEditState& State() const { return window.Document().State(); }

    TEditForm& window;
    QPlainTextEdit* KeysMemo;
    TColorMemo* MacMemo;
    QPlainTextEdit* OutputMemo;
    QSplitterHandle* Splitter1;
    QSplitterHandle* Splitter2;
    TFindBar* FindBar;
    QStatusBar* StatusBar1;
    QLabel* CaretLabel;
    QLabel* MarkersLabel;
    QMenuBar* MainMenu1;
    QMenu* File1;
    QMenu* Recent1;
    QMenu* Edit1;
    QMenu* View1;
    QMenu* Help1;
    QAction* New1;
    QAction* Open1;
    QAction* Save1;
    QAction* SaveAs1;
    QAction* Exit1;
    QAction* mUndo;
    QAction* mCut;
    QAction* mCopy;
    QAction* mPaste;
    QAction* mFind;
    QAction* mFindNext;
    QAction* mReplace;
    QAction* mGoToLine;
    QAction* Keys1;
    QAction* Output1;
    QAction* Openkeys1;
    QAction* Savekeys1;
    QAction* Savekeysas1;
    QAction* About;
};

class TambloTest : public ::testing::Test {
  protected:
    TambloTest();

    // Creates the window as the program does and shows it.
    TWindowParts& Start(std::optional<QString> argument = QStringLiteral("/new"));
    // Closes the window as the user would; true when it closed.
    bool Close();
    // Gives pane the focus and waits until the window takes it as the active pane.
    void FocusPane(QPlainTextEdit* pane);

    QString Path(const QString& name) const { return dir.filePath(name); }
    QString Write(const QString& name, std::string_view bytes) const;
    std::string Read(const QString& name) const;

    TScriptedUi ui;
    TTestFileStore files;
    QTemporaryDir dir;
    std::unique_ptr<TEditForm> window;
    std::unique_ptr<TWindowParts> form;  // of window
};

// The stored settings, read and written the way another run of the program would.
QVariant Setting(const QString& name);
void SetSetting(const QString& name, const QVariant& value);

// The program's own name, as the title shows it.
QString ProgramName();
