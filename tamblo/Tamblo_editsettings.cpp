// The main window's start-up from the settings and the command line, and the layout it writes
// back when it closes.
#include <QAction>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QStatusBar>

#include "colormemo/colormemo.h"
#include "platform/ui/design_scale.h"
#include "tamblo/Tamblo_edit.h"
#include "tamblo/Tamblo_files.h"
#include "tamblo/Tamblo_settings.h"

namespace {

// The window's design, at 120 pixels per inch.
constexpr int kDesignLeft = 221;
constexpr int kDesignTop = 95;
constexpr int kDesignWidth = 921;
constexpr int kDesignHeight = 563;
constexpr int kDesignKeysWidth = 257;
constexpr int kDesignOutputWidth = 356;

}  // namespace

// Each settings group reads all its values before it applies any; a group with a value missing
// or of the wrong type, or a step that fails, keeps the design and the empty pane, silently, and
// the next group still runs.
void TEditForm::StartUp(const std::optional<QString>& argument) {
    // The native window, so that the frame around the stored outer bounds is known where the
    // platform can tell it before the window is shown.
    create();
    SetMacFileName(QString());
    SetBounds(QRect(Scaled(*this, kDesignLeft), Scaled(*this, kDesignTop),
                    Scaled(*this, kDesignWidth), Scaled(*this, kDesignHeight)));
    SetPaneWidths(Scaled(*this, kDesignKeysWidth), Scaled(*this, kDesignOutputWidth));

    const auto group = [](auto read) {
        try {
            read();
        } catch (const std::exception&) {
        }
    };
    group([&] { ReadKeysGroup(); });
    group([&] { ReadRecentGroup(); });
    group([&] { ReadMacroGroup(argument); });
    group([&] { ReadLayoutGroup(); });
    group([&] { ReadPaneGroup(); });
    MemoFocused(MacMemo);
    MacMemo->setFocus();
}

void TEditForm::ReadKeysGroup() {
    const std::optional<QString> path = TEditorSettings().KeysFile();
    if (!path || path->isEmpty() || !files_.FileExists(*path)) return;
    LoadPane(TFilePane::Keys, *path);
    document_.KeysLoaded();
    ResetPaneSelection(*KeysMemo);
    document_.SetKeysFileName(*path);
}

void TEditForm::ReadMacroGroup(const std::optional<QString>& argument) {
    QString path;
    if (!argument) {
        const std::optional<QString> last = TEditorSettings().MacroFile();
        if (!last || last->isEmpty() || !files_.FileExists(*last)) return;
        path = *last;
    } else if (*argument != QStringLiteral("/new")) {
        path = *argument;
        if (!files_.FileExists(path)) {
            path += QStringLiteral(".mac");
            // The macro starts untitled all the same; the note says why, which a window that
            // simply opened empty would not.
            if (!files_.FileExists(path)) {
                StatusBar1->showMessage(
                    QStringLiteral("No file %1 or %2: the macro is new and untitled")
                        .arg(*argument, path));
                return;
            }
        }
    }
    if (path.isEmpty()) return;
    path = QFileInfo(path).absoluteFilePath();
    LoadPane(TFilePane::Macro, path);
    ResetPaneSelection(*MacMemo);
    SetMacFileName(path);
    document_.ClearMacModified();
    AddRecentFile(path);
}

void TEditForm::ReadRecentGroup() {
    recent_.Read();
}

void TEditForm::ReadLayoutGroup() {
    const std::optional<TEditorLayout> layout = TEditorSettings().Layout();
    if (!layout) return;
    RestoreBounds(layout->left, layout->top, layout->width, layout->height);
    SetPaneWidths(layout->keysWidth, layout->outputWidth);
}

void TEditForm::ReadPaneGroup() {
    const std::optional<TEditorPanes> panes = TEditorSettings().Panes();
    if (!panes) return;
    ShowKeysPane(panes->keys);
    ShowOutputPane(panes->output);
}

void TEditForm::FormClose() {
    TEditorSettings settings;
    const QRect bounds = placement_.OuterBounds();
    NotePaneWidths();
    settings.SetLayout(
        {bounds.left(), bounds.top(), bounds.width(), bounds.height(), keysWidth_, outputWidth_});
    settings.SetPanes({Keys1->isChecked(), Output1->isChecked()});
}
