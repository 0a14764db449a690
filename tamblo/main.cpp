// tamblo: the macro editor. Usage: tamblo [MACROFILE | /new | --version]
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>

#include "colormemo/colormemo.h"
#include "tamblo/Tamblo_about.h"
#include "tamblo/Tamblo_edit.h"
#include "tamblo/Tamblo_files.h"
#include "tamblo/Tamblo_ui.h"

int main(int argc, char* argv[]) {
    // Answered before any window is asked for, so that it needs no display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("tamblo " TAMBLO_VERSION);
        return 0;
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
