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

#include "scripted_ui.h"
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

class TambloTest : public ::testing::Test {
  protected:
    TambloTest();

    // Creates the window as the program does and shows it.
    TEditForm& Start(std::optional<QString> argument = QStringLiteral("/new"));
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
    std::unique_ptr<TEditForm> form;
};

// The stored settings, read and written the way another run of the program would.
QVariant Setting(const QString& name);
void SetSetting(const QString& name, const QVariant& value);

// The program's own name, as the title shows it.
QString ProgramName();
