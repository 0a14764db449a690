// tamblo: the macro editor. Usage: tamblo [MACROFILE | /new | --help | --version]
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>

#include "colormemo/colormemo.h"
#include "platform/os/display.h"
#include "tamblo/Tamblo_about.h"
#include "tamblo/Tamblo_edit.h"
#include "tamblo/Tamblo_files.h"
#include "tamblo/Tamblo_ui.h"

namespace {

constexpr const char* kHelp =
    "tamblo: the macro editor, with the keys, the macro and its live expansion side by side.\n"
    "\n"
    "Usage: tamblo [MACROFILE | /new]\n"
    "  MACROFILE   opens MACROFILE, or MACROFILE.mac when there is no file MACROFILE\n"
    "  /new        starts with an empty, untitled macro\n"
    "              without either, the macro file of the last session opens\n"
    "  --help      prints this text\n"
    "  --version   prints the version\n"
    "\n"
    "It needs a desktop session; QT_QPA_PLATFORM=offscreen runs it without one.\n"
    "Its settings live in ~/.config/Brakka/Tamblo.conf.\n";

}  // namespace

int main(int argc, char* argv[]) {
    // Answered before any window is asked for, so that they need no display.
    if (argc >= 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("tamblo " TAMBLO_VERSION);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    // Qt would print several lines of its own and abort.
    if (!os::HaveDisplay()) {
        std::fputs(
            "tamblo: no display for the window; start it in a desktop session, or "
            "headless with QT_QPA_PLATFORM=offscreen\n",
            stderr);
        return 2;
    }
    RegisterColorMemoCursors();
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Brakka"));
    QApplication::setApplicationName(QStringLiteral("Tamblo"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tamblo"));
    // Shown by window managers that take the icon from the window rather than the desktop file.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/tamblo/tamblo.png")));
    try {
        TQtEditorUi ui;
        TFileStore files;
        const QStringList arguments = QApplication::arguments();
        std::optional<QString> argument;
        if (arguments.size() > 1) argument = arguments.at(1);
        TEditForm EditForm(ui, files, argument);
        TAboutForm AboutForm(ui);
        EditForm.SetAboutForm(&AboutForm);
        EditForm.show();
        return QApplication::exec();
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, QStringLiteral("Tamblo"),
                              QString::fromStdString(error.what()));
        return 1;
    }
}
