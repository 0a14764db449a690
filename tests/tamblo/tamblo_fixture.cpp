#include "tamblo_fixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTest>

#include "platform/classlib/exceptions.h"

bool TTestFileStore::FileExists(const QString& path) {
    probed.push_back(path);
    return TFileStore::FileExists(path);
}

std::string TTestFileStore::ReadFile(const QString& path) {
    if (path == failReadOf) throw classlib::EReadError("Cannot read file " + path.toStdString());
    return TFileStore::ReadFile(path);
}

bool TTestFileStore::WriteContents(QIODevice& newFile, std::string_view bytes) {
    if (!failWrites) return TFileStore::WriteContents(newFile, bytes);
    newFile.write(bytes.data(), qint64(bytes.size() / 2));
    return false;
}

TambloTest::TambloTest() {
    QSettings(QStringLiteral("Brakka"), QStringLiteral("Tamblo")).clear();
}

TEditForm& TambloTest::Start(std::optional<QString> argument) {
    form = std::make_unique<TEditForm>(ui, files, argument);
    form->show();
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    return *form;
}

bool TambloTest::Close() {
    return form->close();
}

void TambloTest::FocusPane(QPlainTextEdit* pane) {
    pane->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->ActiveMemo() == pane; }));
}

QString TambloTest::Write(const QString& name, std::string_view bytes) const {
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
    return QSettings(QStringLiteral("Brakka"), QStringLiteral("Tamblo")).value(name);
}

void SetSetting(const QString& name, const QVariant& value) {
    QSettings(QStringLiteral("Brakka"), QStringLiteral("Tamblo")).setValue(name, value);
}

QString ProgramName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}
