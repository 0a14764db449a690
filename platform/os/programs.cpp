/*
 * Looks for a program folder by folder and starts programs and opens targets through Qt.
 * FindProgram takes its folders from a TProgramSearch and gives back an absolute path, the form
 * StartProgram expects. No state is kept between calls.
 */
#include "platform/os/programs.h"

#include <unistd.h>

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QUrl>
#include <cstdlib>
#include <filesystem>

#include "platform/classlib/exceptions.h"
#include "platform/os/loaded_library.h"

namespace os {

namespace {

// The execute bit alone would let a folder through, since there it means the folder may be
// entered. With the error code passed in, a missing path gives false instead of an exception.
bool IsExecutableFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

TProgramSearch TProgramSearch::BesideThisProgram() {
    const char* path = std::getenv("PATH");
    // getenv gives null when PATH is unset, and a std::string must not be built from null.
    return {ProgramFolder(), path ? path : ""};
}

std::optional<std::string> FindProgram(std::string_view name, const TProgramSearch& where) {
    // A name with a folder in it is no name to look for.
    if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
    std::vector<std::string> folders;
    if (!where.FirstFolder.empty()) folders.push_back(where.FirstFolder);
    std::string_view rest = where.SearchPath;
    while (!rest.empty()) {
        // With no colon left, substr takes the whole remainder and rest then becomes empty, which
        // ends the loop: "/a::/b" yields "/a", an empty entry and "/b".
        const std::size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        // An empty entry of PATH means the current folder, which a program's user rarely
        // means when starting the editor from a dialog: it is skipped.
        if (!folder.empty()) folders.emplace_back(folder);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    for (const std::string& folder : folders) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        if (IsExecutableFile(candidate)) {
            // A search path may hold relative folders, so the result is made absolute here.
            // Normalising works on the text alone and leaves symbolic links as they are.
            return std::filesystem::absolute(candidate).lexically_normal().string();
        }
    }
    return std::nullopt;
}

void StartProgram(const std::string& program, const std::vector<std::string>& args) {
    QStringList arguments;
    for (const std::string& arg : args)
        arguments << QFile::decodeName(QByteArray::fromStdString(arg));
    QProcess process;
    process.setProgram(QFile::decodeName(QByteArray::fromStdString(program)));
    process.setArguments(arguments);
    // The program outlives this process, so it gets an empty input rather than sharing this one's.
    process.setStandardInputFile(QProcess::nullDevice());
    if (!process.startDetached()) {
        throw classlib::Exception("Cannot start " + program + ": " +
                                  process.errorString().toStdString());
    }
}

void DesktopOpen(const QString& target, const QString& folder) {
    // AssumeLocalFile makes a bare name a file even when no such file exists, where it would
    // otherwise be taken for a web address.
    QDesktopServices::openUrl(QUrl::fromUserInput(target, folder, QUrl::AssumeLocalFile));
}

}  // namespace os
