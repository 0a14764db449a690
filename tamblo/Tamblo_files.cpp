/*
 * Moves whole files between disk and memory as plain bytes, and renews the times of resource
 * scripts that mention a macro. Failed reads and writes become classlib exceptions that join the
 * path with Qt's reason, whereas touching reports failure by its result. The script search reads
 * and touches through the store it is given, but lists the folder directly from the disk.
 */
#include "tamblo/Tamblo_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/classlib/exceptions.h"
#include "platform/classlib/sysutils.h"

namespace {

std::string Narrow(const QString& text) {
    return text.toStdString();
}

}  // namespace

bool TFileStore::FileExists(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

std::string TFileStore::ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw classlib::EFOpenError("Cannot open file " + Narrow(path) + ". " +
                                    Narrow(file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll() has no failure result of its own, so only the error state tells an empty file from
    // one that could not be read.
    if (file.error() != QFileDevice::NoError)
        throw classlib::EReadError("Cannot read file " + Narrow(path) + ". " +
                                   Narrow(file.errorString()));
    return bytes.toStdString();
}

void TFileStore::WriteFile(const QString& path, std::string_view bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw classlib::EFCreateError("Cannot create file " + Narrow(path) + ". " +
                                      Narrow(file.errorString()));
    if (!WriteContents(file, bytes)) {
        // Taken before cancelWriting(), so that the message gives the reason of the write and not
        // of the clean-up.
        const QString reason = file.errorString();
        file.cancelWriting();
        throw classlib::EWriteError("Cannot write file " + Narrow(path) + ". " + Narrow(reason));
    }
    // Until commit() renames the new file into place, the old one is untouched. Buffered bytes may
    // first reach the disk here, so this step can fail too.
    if (!file.commit())
        throw classlib::EWriteError("Cannot write file " + Narrow(path) + ". " +
                                    Narrow(file.errorString()));
}

bool TFileStore::WriteContents(QIODevice& newFile, std::string_view bytes) {
    return newFile.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

bool TFileStore::TouchFile(const QString& path) {
    // Opened for reading and writing, as a build tool would need to change the file; no flag
    // that could create it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    // The first entry is the access time, the second the modification time. UTIME_NOW in the
    // nanoseconds makes the system use its own clock and ignore the seconds.
    const timespec now[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
    const bool touched = ::futimens(fd, now) == 0;
    ::close(fd);
    return touched;
}

void TouchResourceScripts(TFileStore& files, const QString& macroFileName) {
    if (macroFileName.isEmpty()) return;
    const QFileInfo macro(macroFileName);
    const QString folder = macro.path();
    const std::string name = classlib::LowerCase(QFile::encodeName(macro.fileName()).toStdString());
    if (folder.isEmpty() || name.empty()) return;
    const QDir dir(folder, QStringLiteral("*.rc"), QDir::NoSort, QDir::Files | QDir::Hidden);
    for (const QString& script : dir.entryList()) {
        const QString path = dir.filePath(script);
        // Both sides are in lower case: for Main.mac, a script holding "MAIN.MAC" is touched.
        if (classlib::LowerCase(files.ReadFile(path)).find(name) != std::string::npos)
            files.TouchFile(path);
    }
}
