/*
 * Builds the IDE as locals of one function, then hands control to Qt's event loop, whose exit
 * status it returns. Order matters: the experts take the IDE and the user interface, and the
 * window takes the experts and the prompts, so each comes after what it refers to. A package that
 * raises a class library exception does not stop the start.
 */
#include "host/window/window_entry.h"

#include <QApplication>

#include "host/window/following_ui.h"
#include "host/window/ide_window.h"
#include "host/window/new_items_dialog.h"
#include "host/window/window_prompts.h"
#include "platform/classlib/exceptions.h"
#include "platform/os/disk_file_system.h"
#include "platform/qttext/qt_text.h"
#include "platform/ui/qt_user_interface.h"

int QuorvexWindowMain(int argc, char** argv, const char* packagePath, const char* folder,
                      const char* projectFile) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Brakka"));
    QApplication::setApplicationName(QStringLiteral("Quorvex"));
    QGuiApplication::setDesktopFileName(QStringLiteral("quorvex"));

    ide::TIde ide(folder, os::DiskFileSystem());
    TQtUserInterface boxes;
    TFollowingUserInterface ui(boxes);
    ide::TLibraryExperts experts({&ide, &ui, &os::DiskFileSystem()});
    QString loadFailure;
    try {
        experts.LoadPackage(packagePath);
    } catch (const classlib::Exception& e) {
        // Kept until the window is shown, so that the error box has a parent to appear over.
        loadFailure = DecodeText(e.Message());
    }

    TQtWindowPrompts prompts;
    TIdeWindow window(ide, experts, prompts);
    // Set this late because the hook needs the window, which is built after ui.
    ui.BeforeModal = [&window] { window.RefreshView(); };
    if (!experts.Experts().empty()) {
        QApplication::setWindowIcon(IconOfGlyph(experts.Experts().front()->GetGlyph()));
    }
    window.show();
    if (!loadFailure.isEmpty()) prompts.ShowError(&window, loadFailure);
    if (*projectFile) {
        window.OpenProjectFile(QString::fromLocal8Bit(projectFile));
    } else {
        window.OpenLastProjectIfAsked();
    }
    return QApplication::exec();
}
