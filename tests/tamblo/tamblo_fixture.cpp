/*
 * Starts the real editor window for a test and gives access to its parts, with file access that
 * can be made to fail. The constructor empties the stored settings, then Start builds the window,
 * looks up its widgets and actions by object name and waits until the window is active. The tests
 * work on those parts, while the file and settings helpers prepare or check what lies outside the
 * window. Start must come before Close and FocusPane, which use the window it creates.
 */
#include "tamblo_fixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>

#include "colormemo/colormemo.h"
#include "platform/classlib/exceptions.h"
#include "tamblo/Tamblo_findbar.h"

// The path is noted before the real check, so paths that do not exist are recorded too.
bool TTestFileStore::FileExists(const QString& path) {
    probed.push_back(path);
    return TFileStore::FileExists(path);
}

// Only the exact path in failReadOf throws; other files are read as usual.
std::string TTestFileStore::ReadFile(const QString& path) {
    if (path == failReadOf) throw classlib::EReadError("Cannot read file " + path.toStdString());
    return TFileStore::ReadFile(path);
}

// Half of the bytes, rounded down, reach the file before the failure is reported: 5 of 11. A test
// can so tell whether a partial write harms the file that was there.
bool TTestFileStore::WriteContents(QIODevice& newFile, std::string_view bytes) {
    if (!failWrites) return TFileStore::WriteContents(newFile, bytes);
    newFile.write(bytes.data(), qint64(bytes.size() / 2));
    return false;
}

// Runs before Start creates the window, so no setting left by an earlier test can reach it.
TambloTest::TambloTest() {
    QSettings(QStringLiteral("Brakka"), QStringLiteral("Tamblo")).clear();
}

namespace {

// The one child of form named name; a test that looks for a part the window lacks fails here.
template <typename T>
T* Part(TEditForm& form, const char* name) {
    // The search covers nested children and matches type and name together, so a part of another
    // type counts as not found. The failure does not stop the test, and the pointer may be null.
    const QList<T*> found = form.findChildren<T*>(QString::fromLatin1(name));
    EXPECT_EQ(found.size(), 1) << name;
    return found.isEmpty() ? nullptr : found.front();
}

}  // namespace

TWindowParts::TWindowParts(TEditForm& form)
    : window(form),
      KeysMemo(Part<QPlainTextEdit>(form, "KeysMemo")),
      MacMemo(Part<TColorMemo>(form, "MacMemo")),
      OutputMemo(Part<QPlainTextEdit>(form, "OutputMemo")),
      Splitter1(Part<QSplitterHandle>(form, "Splitter1")),
      Splitter2(Part<QSplitterHandle>(form, "Splitter2")),
      FindBar(Part<TFindBar>(form, "FindBar")),
      StatusBar1(Part<QStatusBar>(form, "StatusBar1")),
      CaretLabel(Part<QLabel>(form, "CaretLabel")),
      MarkersLabel(Part<QLabel>(form, "MarkersLabel")),
      MainMenu1(Part<QMenuBar>(form, "MainMenu1")),
      File1(Part<QMenu>(form, "File1")),
      Recent1(Part<QMenu>(form, "Recent1")),
      Edit1(Part<QMenu>(form, "Edit1")),
      View1(Part<QMenu>(form, "View1")),
      Help1(Part<QMenu>(form, "Help1")),
      New1(Part<QAction>(form, "New1")),
      Open1(Part<QAction>(form, "Open1")),
      Save1(Part<QAction>(form, "Save1")),
      SaveAs1(Part<QAction>(form, "SaveAs1")),
      Exit1(Part<QAction>(form, "Exit1")),
      mUndo(Part<QAction>(form, "mUndo")),
      mCut(Part<QAction>(form, "mCut")),
      mCopy(Part<QAction>(form, "mCopy")),
      mPaste(Part<QAction>(form, "mPaste")),
      mFind(Part<QAction>(form, "mFind")),
      mFindNext(Part<QAction>(form, "mFindNext")),
      mReplace(Part<QAction>(form, "mReplace")),
      mGoToLine(Part<QAction>(form, "mGoToLine")),
      Keys1(Part<QAction>(form, "Keys1")),
      Output1(Part<QAction>(form, "Output1")),
      Openkeys1(Part<QAction>(form, "Openkeys1")),
      Savekeys1(Part<QAction>(form, "Savekeys1")),
      Savekeysas1(Part<QAction>(form, "Savekeysas1")),
      About(Part<QAction>(form, "About")) {}

// The parts are looked up in the finished window, so the window is built first. Waiting until it
// is active matters because focus and shortcuts depend on it.
TWindowParts& TambloTest::Start(std::optional<QString> argument) {
    window = std::make_unique<TEditForm>(ui, files, argument);
    form = std::make_unique<TWindowParts>(*window);
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    return *form;
}

bool TambloTest::Close() {
    return window->close();
}

void TambloTest::FocusPane(QPlainTextEdit* pane) {
    pane->setFocus();
    // Waits for what the window regards as active, since the commands and the status bar follow
    // that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->ActiveMemo() == pane; }));
}

QString TambloTest::Write(const QString& name, std::string_view bytes) const {
    // Opened without text mode, so line ends are written just as given. The file closes when the
    // function returns, before the caller uses the path.
    QFile file(Path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), qint64(bytes.size()));
    return QFileInfo(file).absoluteFilePath();
}

std::string TambloTest::Read(const QString& name) const {
    QFile file(Path(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll().toStdString();
}

QVariant Setting(const QString& name) {
    // A new object for each call, with the same names as in the constructor, so the value comes
    // from the settings the constructor clears.
    return QSettings(QStringLiteral("Brakka"), QStringLiteral("Tamblo")).value(name);
}

void SetSetting(const QString& name, const QVariant& value) {
    QSettings(QStringLiteral("Brakka"), QStringLiteral("Tamblo")).setValue(name, value);
}

QString ProgramName() {
    // Cuts only the last suffix: "a.b.exe" gives "a.b".
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}
