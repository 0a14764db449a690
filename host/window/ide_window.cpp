/*
 * Joins a tree of the IDE's projects and modules with text panes, a form designer and a property
 * pane, and carries the user's commands to the IDE. The tree's current item decides what is shown:
 * ShownModule finds its module and ShowSelected fills the panes from it. Edits flow back into the
 * module's text buffers or, for forms, through the one history the designer and property pane
 * share; RefreshView then rebuilds the tree and the states of the actions. Commands that would
 * lose unsaved work first pass MayLetGoOfProject or MayClose, where a false answer, also from
 * SaveEverything, means the command must stop.
 */
#include "host/window/ide_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QSessionManager>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "host/capture/form_macro.h"
#include "host/window/form_view.h"
#include "host/window/new_items_dialog.h"
#include "host/window/project_view.h"
#include "host/window/property_pane.h"
#include "host/window/window_prompts.h"
#include "platform/classlib/exceptions.h"
#include "platform/ide/project_files.h"
#include "platform/os/disk_file_system.h"
#include "platform/os/settings.h"
#include "platform/qttext/qt_text.h"

namespace {

const QString kLayoutSettings = QStringLiteral("Quorvex");
const QString kReopenLastSetting = QStringLiteral("ReopenLastProject");
// These are also the tab positions in Panes, so the order here must match the order in which
// CreatePanes inserts the tabs.
enum TPane { kSourcePane, kHeaderPane, kFormPane };

// File names go through QFile's own encoding, not through DecodeText as messages and file contents
// do. FileBytes is the way back; mixing the two pairs could give a name that no longer opens its
// file.
QString FileText(const std::string& fileName) {
    return QFile::decodeName(QByteArray::fromStdString(fileName));
}

std::string FileBytes(const QString& fileName) {
    return QFile::encodeName(fileName).toStdString();
}

QString FailureText(const std::vector<ide::TSaveFailure>& failures) {
    QStringList lines{QStringLiteral("These files could not be saved:")};
    for (const ide::TSaveFailure& failure : failures) lines << DecodeText(failure.Message);
    return lines.join(u'\n');
}

// The texts of an item and of those above it, top first: where it stands in the tree.
QStringList PathOf(const QTreeWidgetItem* item) {
    // A null item gives an empty path, which RefreshView takes to mean that nothing was selected.
    QStringList path;
    for (; item; item = item->parent()) path.prepend(item->text(0));
    return path;
}

// Goes down one level for each text and stops at the first that is missing, returning the deepest
// item reached. With the path Shop, Main, Form1, Button1 and Button1 just deleted, the result is
// Form1, so the selection falls back to the nearest item above. Null comes back when not even the
// first text matches. Of siblings with the same text the first is taken.
QTreeWidgetItem* FindPath(QTreeWidget& tree, const QStringList& path) {
    QTreeWidgetItem* found = nullptr;
    QTreeWidgetItem* level = tree.invisibleRootItem();
    for (const QString& text : path) {
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < level->childCount() && !next; ++i) {
            if (level->child(i)->text(0) == text) next = level->child(i);
        }
        if (!next) break;
        found = level = next;
    }
    return found;
}

}  // namespace

// The order of the calls matters: CreatePanes hands the actions made by CreateActions to the form
// pane, RestoreLayout sizes the splitter CreatePanes made, and RefreshView needs both panes and
// actions.
TIdeWindow::TIdeWindow(ide::TIde& ide, const ide::TLibraryExperts& experts, TWindowPrompts& prompts)
    : ide_(ide), experts_(experts), prompts_(prompts), recent_(kLayoutSettings) {
    setObjectName(QStringLiteral("IdeWindow"));
    CreateActions();
    CreatePanes();
    CreatePalette();
    RestoreLayout();
    RefreshView();
    // A macro that makes a new project asks first what becomes of the open one's changes.
    ide_.OnReplaceModified = [this] {
        // Just the answer goes back to the IDE here; nothing is saved or dropped in this window,
        // unlike in MayLetGoOfProject.
        switch (prompts_.AskSaveChanges(
            this, QStringLiteral("A new project replaces the open one. Save its changes?"), true)) {
            case TSaveAnswer::Save:
                return ide::TReplaceChoice::Save;
            case TSaveAnswer::Discard:
                return ide::TReplaceChoice::Discard;
            case TSaveAnswer::Cancel:
                break;
        }
        return ide::TReplaceChoice::Cancel;
    };
    // Ending the desktop session is one more way out, and asks the same question.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        // Where the session manager allows no interaction, no dialog may be shown, so the test
        // comes first and the session then ends without the question. A false answer from MayClose
        // calls off the ending of the session.
        if (manager.allowsInteraction() && !MayClose()) manager.cancel();
    });
}

TIdeWindow::~TIdeWindow() {
    // The handler holds this window's address, and the IDE is held by reference and may live
    // longer, so it must not keep the handler.
    ide_.OnReplaceModified = nullptr;
}

void TIdeWindow::CreateActions() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    NewAction = file->addAction(QStringLiteral("&New..."), this, &TIdeWindow::FileNew);
    NewAction->setShortcut(QKeySequence::New);
    NewProjectAction =
        file->addAction(QStringLiteral("New &Project..."), this, &TIdeWindow::NewProject);
    OpenProjectAction =
        file->addAction(QStringLiteral("&Open Project..."), this, &TIdeWindow::OpenProject);
    OpenProjectAction->setShortcut(QKeySequence::Open);
    SaveAllAction = file->addAction(QStringLiteral("Save A&ll"), this, &TIdeWindow::SaveAll);
    SaveAllAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    SaveAsAction =
        file->addAction(QStringLiteral("Save Project &As..."), this, &TIdeWindow::SaveProjectAs);
    SaveFormMacroAction = file->addAction(QStringLiteral("Save Form as &Macro..."), this,
                                          &TIdeWindow::SaveFormAsMacro);
    CloseProjectAction =
        file->addAction(QStringLiteral("&Close Project"), this, &TIdeWindow::CloseProject);
    file->addSeparator();
    RecentMenu = file->addMenu(QStringLiteral("&Recent Projects"));
    ReopenLastAction = file->addAction(QStringLiteral("Reopen the Last Project at Start"));
    ReopenLastAction->setCheckable(true);
    // Set before the signal is connected, so that restoring the stored choice does not write it
    // straight back. A setting that is missing counts as off.
    ReopenLastAction->setChecked(
        os::TSettings(kLayoutSettings).ReadInteger(kReopenLastSetting).value_or(0) != 0);
    connect(ReopenLastAction, &QAction::toggled, this, [this](bool on) {
        try {
            os::TSettings(kLayoutSettings).WriteInteger(kReopenLastSetting, on ? 1 : 0);
        } catch (const classlib::Exception& e) {
            prompts_.ShowError(this, DecodeText(e.Message()));
        }
    });
    // Projects gone since they were listed are dropped as the menu opens.
    connect(file, &QMenu::aboutToShow, this, &TIdeWindow::FillRecentMenu);
    // Read once here; from then on the list in memory is the one used, and Remember writes it out
    // after each addition.
    recent_.Read();
    file->addSeparator();
    ExitAction = file->addAction(QStringLiteral("E&xit"), this, &QWidget::close);
    ExitAction->setShortcut(QKeySequence::Quit);
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    // The view is drawn anew only when a step was really undone; RefreshView also brings the
    // enabled states of Undo and Redo up to date.
    UndoAction = edit->addAction(QStringLiteral("&Undo"), this, [this] {
        if (history_.Undo()) RefreshView();
    });
    UndoAction->setShortcut(QKeySequence::Undo);
    RedoAction = edit->addAction(QStringLiteral("&Redo"), this, [this] {
        if (history_.Redo()) RefreshView();
    });
    RedoAction->setShortcut(QKeySequence::Redo);
    edit->addSeparator();
    // The designer's own: the text panes keep these keys for their text.
    const auto designerAction = [this, edit](const char* text, QKeySequence::StandardKey key,
                                             void (TFormView::*act)()) {
        // FormPane does not exist yet when this runs. The action reaches it through the window at
        // the moment it is triggered, so the pointer must not be captured by value here.
        QAction* action =
            edit->addAction(QString::fromLatin1(text), this, [this, act] { (FormPane->*act)(); });
        action->setShortcut(key);
        // Such a shortcut works while a widget that holds the action has the focus, which is why
        // CreatePanes adds these three to the form pane. Without this the keys would compete with
        // the text panes' own cut, copy and paste. Picking the menu entry works wherever the focus
        // is.
        action->setShortcutContext(Qt::WidgetShortcut);
        return action;
    };
    CutAction = designerAction("Cu&t", QKeySequence::Cut, &TFormView::CutSelected);
    CopyAction = designerAction("&Copy", QKeySequence::Copy, &TFormView::CopySelected);
    PasteAction = designerAction("&Paste", QKeySequence::Paste, &TFormView::Paste);
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    AboutAction = help->addAction(QStringLiteral("&About..."), this, &TIdeWindow::About);
}

void TIdeWindow::CreatePalette() {
    Palette = addToolBar(QStringLiteral("Palette"));
    Palette->setObjectName(QStringLiteral("Palette"));
    auto* classes = new QActionGroup(Palette);
    // At most one class is picked at a time, and clicking the picked one again lets go of it,
    // which a plainly exclusive group would not allow.
    classes->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    // The classes the IDE's modules install; a form is made, not placed.
    for (int module = 0; module < ide_.GetModuleCount(); ++module) {
        for (int index = 0; index < ide_.GetComponentCount(module); ++index) {
            const QString name = DecodeText(ide_.GetComponentName(module, index));
            if (name == u"TForm") continue;
            // The label drops the first letter of the class name, TButton showing as Button; the
            // object name and the name handed to Place keep it whole.
            QAction* place = Palette->addAction(name.mid(1));
            place->setObjectName(name);
            place->setToolTip(
                QStringLiteral("Place a %1: pick it, then click on the form").arg(name));
            place->setCheckable(true);
            classes->addAction(place);
            connect(place, &QAction::toggled, this,
                    [this, name](bool on) { FormPane->Place(on ? name : QString()); });
        }
    }
}

void TIdeWindow::CreatePanes() {
    ProjectTree = new QTreeWidget;
    ProjectTree->setObjectName(QStringLiteral("ProjectTree"));
    ProjectTree->setHeaderHidden(true);
    // A change of the current item is what fills the panes. Code that moves it without wanting
    // that blocks the tree's signals and, where needed, calls ShowSelected or ShowProperties
    // itself.
    connect(ProjectTree, &QTreeWidget::currentItemChanged, this, &TIdeWindow::ShowSelected);

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto newTextPane = [this, &fixed](const char* name, bool header) {
        auto* pane = new QPlainTextEdit;
        pane->setObjectName(QString::fromLatin1(name));
        pane->setLineWrapMode(QPlainTextEdit::NoWrap);
        pane->setFont(fixed);
        // textChanged also fires when ShowText fills the pane. The showingText_ flag tells that
        // apart from typing; without it, just looking at a module would write its text back to the
        // buffer.
        connect(pane, &QPlainTextEdit::textChanged, this, [this, pane, header] {
            if (!showingText_) StoreEditedText(*pane, header);
        });
        return pane;
    };
    SourcePane = newTextPane("SourcePane", false);
    HeaderPane = newTextPane("HeaderPane", true);
    FormPane = new TFormView;
    FormPane->setObjectName(QStringLiteral("FormPane"));
    // The designer and the property pane get the same history, so that Undo goes back through the
    // changes of both in the order they were made.
    FormPane->SetHistory(&history_);
    FormPane->addActions({CutAction, CopyAction, PasteAction});
    // SelectComponentItem moves the tree's current item silently, so the property pane has to be
    // told separately.
    FormPane->OnSelected = [this](const QString& name) {
        SelectComponentItem(name);
        ShowProperties();
    };
    FormPane->OnChanged = [this] { RefreshView(); };
    FormPane->OnPlaced = [this](const QString& name) {
        // Unchecking the picked class fires its toggled signal, which calls Place with an empty
        // name and so ends placing: one pick places one component.
        for (QAction* place : Palette->actions()) place->setChecked(false);
        // After the view is drawn anew with it: the placed component is the one worked on.
        QTimer::singleShot(0, this, [this, name] {
            SelectComponentItem(name);
            ShowSelected();
        });
    };
    auto* formScroller = new QScrollArea;
    formScroller->setWidget(FormPane);
    // The form keeps its own size and the scroller shows bars when it does not fit; a resizable
    // child would be stretched to the scroller instead.
    formScroller->setWidgetResizable(false);
    formScroller->setBackgroundRole(QPalette::Dark);

    Panes = new QTabWidget;
    Panes->setObjectName(QStringLiteral("Panes"));
    Panes->insertTab(kSourcePane, SourcePane, QStringLiteral("Source"));
    Panes->insertTab(kHeaderPane, HeaderPane, QStringLiteral("Header"));
    Panes->insertTab(kFormPane, formScroller, QStringLiteral("Form"));

    Properties = new TPropertyPane(history_, prompts_);
    Properties->OnChanged = [this] { RefreshView(); };
    Properties->OnHandler = [this](const std::string& handler) { ShowHandler(handler); };

    splitter_ = new QSplitter(Qt::Horizontal);
    splitter_->addWidget(ProjectTree);
    splitter_->addWidget(Panes);
    splitter_->addWidget(Properties);
    // When the window grows, the middle pane takes the extra width and the tree and properties
    // keep theirs.
    splitter_->setStretchFactor(1, 1);
    setCentralWidget(splitter_);
    statusBar();
}

// The one place to call after the project, a form or the history has changed. The selection is
// remembered as texts, since filling the tree makes its items anew and leaves the old pointers
// useless.
void TIdeWindow::RefreshView() {
    const QTreeWidgetItem* current = ProjectTree->currentItem();
    const QStringList path = PathOf(current);
    {
        // Signals stay blocked while the tree is filled and the selection restored, so that
        // ShowSelected does not run for passing items; the call after this block runs it once, for
        // the final one.
        const QSignalBlocker quiet(ProjectTree);
        FillProjectTree(*ProjectTree, ide_);
        QTreeWidgetItem* again = path.isEmpty() ? nullptr : FindPath(*ProjectTree, path);
        // When nothing of the old path is left the first item is taken; an empty tree leaves the
        // current item null, which ShowSelected and ShownModule accept.
        if (!again && ProjectTree->topLevelItemCount() > 0) again = ProjectTree->topLevelItem(0);
        ProjectTree->setCurrentItem(again);
    }
    ShowSelected();
    UpdateTitle();
    const bool projectOpen = ide_.Project() != nullptr;
    CloseProjectAction->setEnabled(projectOpen);
    // Modules opened without a project can be saved too, so this needs less than the two actions
    // beside it.
    SaveAllAction->setEnabled(projectOpen || !ide_.LooseModules().empty());
    SaveAsAction->setEnabled(projectOpen);
    UndoAction->setEnabled(history_.CanUndo());
    RedoAction->setEnabled(history_.CanRedo());
}

void TIdeWindow::ShowSelected() {
    const QTreeWidgetItem* item = ProjectTree->currentItem();
    const ide::TModule* module = ShownModule();
    ShowText(*SourcePane, module ? module->Source.get() : nullptr);
    ShowText(*HeaderPane, module ? module->Header.get() : nullptr);
    ide::TDesignForm* form = module ? module->Form.get() : nullptr;
    FormPane->Show(form);
    Panes->setTabEnabled(kHeaderPane, module && module->Header);
    Panes->setTabEnabled(kFormPane, form != nullptr);
    // An item of a form shows the form, a header's item the header, any other the source.
    const int kind = item ? item->data(0, kItemKindRole).toInt() : tkProject;
    if (form && (kind == tkComponent || kind == tkProperty)) {
        const QString name = item->data(0, kComponentNameRole).toString();
        FormPane->Select(name);
        FormPane->Reveal(name);
        Panes->setCurrentIndex(kFormPane);
    } else if (module && module->Header && kind == tkHeader) {
        // A module's own item leaves the current tab as it is, so that someone going from header
        // to header stays in the headers. The tab turns to the source only if the module lacks
        // what the current tab shows; items of other kinds turn to it at once.
        Panes->setCurrentIndex(kHeaderPane);
    } else if (kind != tkModule || !Panes->isTabEnabled(Panes->currentIndex())) {
        Panes->setCurrentIndex(kSourcePane);
    }
    ShowProperties();
    SaveFormMacroAction->setEnabled(form != nullptr);
    statusBar()->showMessage(module ? FileText(module->FileName) : QString());
}

void TIdeWindow::ShowProperties() {
    const QTreeWidgetItem* item = ProjectTree->currentItem();
    const ide::TModule* module = ShownModule();
    ide::TDesignForm* form = module ? module->Form.get() : nullptr;
    const int kind = item ? item->data(0, kItemKindRole).toInt() : tkProject;
    if (!form || (kind != tkComponent && kind != tkProperty)) {
        Properties->Show(nullptr, nullptr, {});
        return;
    }
    // A form shown in the designer is open, as the IDE opens a unit with its form.
    if (!ide_.FindOpenForm(form->Name())) ide_.OpenFile(module->FileName);
    ide::TOpenForm* open = ide_.FindOpenForm(form->Name());
    Properties->Show(form, open ? open->GetFormDesigner() : nullptr,
                     EncodeUtf8(item->data(0, kComponentNameRole).toString()));
}

void TIdeWindow::ShowHandler(const std::string& handler) {
    QTreeWidgetItem* item = ProjectTree->currentItem();
    while (item && item->data(0, kItemKindRole).toInt() != tkModule) item = item->parent();
    // Making the module current runs ShowSelected, so the source pane holds the right text before
    // it is searched, and the tab is turned after that because ShowSelected may choose another.
    if (item) ProjectTree->setCurrentItem(item);
    Panes->setCurrentIndex(kSourcePane);
    // The handler is found as a member definition: for Button1Click the text sought is
    // "::Button1Click(", so that its closing parenthesis and parameters do not matter.
    SourcePane->find(DecodeText("::" + handler + "("));
}

// Finds the component below the module the current item belongs to, walking with a list of items
// still to visit rather than by recursion. Other modules are left out because their forms may hold
// a component of the same name. Without a match, or with no module above the current item, the
// selection stays as it was.
void TIdeWindow::SelectComponentItem(const QString& name) {
    QTreeWidgetItem* current = ProjectTree->currentItem();
    QTreeWidgetItem* module = current;
    while (module && module->data(0, kItemKindRole).toInt() != tkModule) module = module->parent();
    if (!module) return;
    // Only the tree follows: the form shown is the one clicked in.
    const QSignalBlocker quiet(ProjectTree);
    std::vector<QTreeWidgetItem*> below{module};
    while (!below.empty()) {
        QTreeWidgetItem* item = below.back();
        below.pop_back();
        if (item->data(0, kItemKindRole).toInt() == tkComponent &&
            item->data(0, kComponentNameRole).toString() == name) {
            ProjectTree->setCurrentItem(item);
            return;
        }
        for (int i = 0; i < item->childCount(); ++i) below.push_back(item->child(i));
    }
}

// Line ends are made plain newlines before the comparison, since that is how the pane gives its
// text back; with CRLF left in, the texts would never be equal and each refresh would reset caret
// and undo. A null buffer empties the pane and makes it read-only.
void TIdeWindow::ShowText(QPlainTextEdit& pane, const ide::TEditBuffer* buffer) {
    const QString text =
        buffer ? DecodeText(buffer->Text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
               : QString();
    pane.setReadOnly(!buffer);
    // The same text again keeps the pane's own undo and its caret.
    if (pane.toPlainText() == text) return;
    showingText_ = true;
    pane.setPlainText(text);
    showingText_ = false;
}

// Runs on each edit, so the buffer always follows the pane and saving needs no step to collect the
// text.
void TIdeWindow::StoreEditedText(const QPlainTextEdit& pane, bool header) {
    const ide::TModule* module = ShownModule();
    const std::shared_ptr<ide::TEditBuffer> buffer =
        module ? (header ? module->Header : module->Source) : nullptr;
    if (!buffer) return;
    const std::string& old = buffer->Text();
    // Written back in the file's own encoding and line ends.
    QString text = pane.toPlainText();
    // One CRLF in the old text is enough to give the whole text CRLF, and an empty file starts out
    // with it. So "a\nb" typed into an empty file is stored as "a\r\nb", while a file with bare
    // newlines keeps them.
    if (old.find("\r\n") != std::string::npos || old.empty()) {
        text.replace(u'\n', QStringLiteral("\r\n"));
    }
    buffer->SetText(EncodeText(text, EncodingOf(old)));
    UpdateTitle();
}

void TIdeWindow::UpdateTitle() {
    QString title = QStringLiteral("Quorvex");
    if (const ide::TProject* project = ide_.Project()) {
        title += QStringLiteral(" - ") + DecodeText(project->Ident);
    }
    // The star also appears without a project, for changed loose modules. A changed project named
    // Shop gives "Quorvex - Shop*".
    if (ide_.HasUnsavedChanges()) title += u'*';
    setWindowTitle(title);
}

// The folder is asked for first, so that backing out there leaves the open project untouched.
void TIdeWindow::NewProject() {
    const std::optional<QString> folder = prompts_.ChooseFolder(
        this, QStringLiteral("Where the New Project Goes"), FileText(ide_.FullPath(".")));
    if (!folder) return;
    if (!MayLetGoOfProject(QStringLiteral("The open project closes first. Save its changes?"))) {
        return;
    }
    // If the user chose to discard, the project may be gone by now, so it is looked up again; one
    // that was saved or had no changes still has to be closed.
    if (ide_.Project() && !ide_.CloseProject()) {
        prompts_.ShowError(this, QStringLiteral("The project stays open."));
        return;
    }
    ide_.SetDefaultFolder(FileBytes(*folder));
    FileNew();
}

void TIdeWindow::FileNew() {
    TNewItemsDialog dialog(this, experts_.Experts());
    if (dialog.exec() != QDialog::Accepted || !dialog.Chosen()) return;
    try {
        dialog.Chosen()->Execute();
    } catch (const std::exception& e) {
        // An expert is not to let anything out, but the IDE stays up when one does.
        prompts_.ShowError(this, QString::fromLocal8Bit(e.what()));
    }
    RefreshView();
}

// True means that everything was written. Callers about to close, copy or replace the project must
// stop on false, which also covers a cancelled question and a reload. Each way out refreshes the
// view.
bool TIdeWindow::SaveEverything() {
    std::vector<ide::TSaveFailure> failures = ide_.SaveAll();
    // Files another hand changed since the IDE read them are the user's to decide on.
    QStringList changed;
    for (const ide::TSaveFailure& failure : failures) {
        // A refused file counts when it is also among the failures of this save. Failures of other
        // kinds are not offered for overwriting and are reported at the end.
        const std::vector<std::string>& refused = ide_.RefusedFiles();
        if (std::find(refused.begin(), refused.end(), failure.FileName) != refused.end()) {
            changed << FileText(failure.FileName);
        }
    }
    if (!changed.isEmpty()) {
        switch (prompts_.AskConflict(
            this, QStringLiteral("These files changed on disk, or are not the project's to "
                                 "write:\n%1\nOverwrite them, or reload the project from disk?")
                      .arg(changed.join(u'\n')))) {
            case TConflictAnswer::Overwrite:
                // Leave to overwrite holds for this one save and is taken back right after, so
                // that the next conflict is asked about again. The second run's failures replace
                // the first's, and what is still refused is then reported.
                ide_.ReplaceUnheldFiles(true);
                failures = ide_.SaveAll();
                ide_.ReplaceUnheldFiles(false);
                break;
            case TConflictAnswer::Reload:
                ReloadProject();
                return false;
            case TConflictAnswer::Cancel:
                RefreshView();
                return false;
        }
    }
    RefreshView();
    if (failures.empty()) {
        // A new project may get its file with this save, so it enters the recent list here as well
        // as on opening.
        if (const ide::TProject* project = ide_.Project()) Remember(project->IdeFileName);
        return true;
    }
    prompts_.ShowError(this, FailureText(failures));
    return false;
}

void TIdeWindow::Remember(const std::string& projectFile) {
    recent_.Add(FileText(projectFile));
    try {
        recent_.Write();
    } catch (const classlib::Exception&) {
        // The list is a convenience: a store that refuses it costs the user nothing else.
    }
}

// Runs as the File menu opens, so the submenu is filled and enabled before it can be reached. Each
// action keeps its own copy of the path, as opening a project changes the list.
void TIdeWindow::FillRecentMenu() {
    recent_.Prune([](const QString& path) { return QFileInfo(path).isFile(); });
    RecentMenu->clear();
    for (const QString& path : recent_.Files()) {
        RecentMenu->addAction(path, this, [this, path] { OpenProjectFile(path); });
    }
    RecentMenu->setEnabled(!recent_.Files().isEmpty());
}

void TIdeWindow::OpenLastProjectIfAsked() {
    // A project opened by other means before this call is kept.
    if (ide_.Project() || !ReopenLastAction->isChecked()) return;
    recent_.Prune([](const QString& path) { return QFileInfo(path).isFile(); });
    if (!recent_.Files().isEmpty()) OpenProjectFile(recent_.Files().front());
}

void TIdeWindow::SaveProjectAs() {
    const ide::TProject* project = ide_.Project();
    if (!project) return;
    const std::optional<QString> chosen = prompts_.ChooseFolder(
        this, QStringLiteral("Save Project As"), FileText(ide_.FullPath(".")));
    // Copying works on the files on disk, so all changes have to be there first. The project
    // pointer stays good because a reload inside SaveEverything gives false and ends this method.
    if (!chosen || !SaveEverything()) return;
    // The project as saved, copied file by file; the project file names its units relative
    // to its folder, so that the copy holds the copied units.
    const std::filesystem::path from = std::filesystem::path(project->IdeFileName).parent_path();
    const std::filesystem::path to = FileBytes(*chosen);
    std::vector<std::string> files{project->IdeFileName, project->FileName};
    if (project->Options) files.push_back(project->Options->FileName);
    for (const auto& unit : project->Units) {
        files.push_back(unit->FileName);
        if (unit->Header) files.push_back(unit->Header->FileName());
        if (unit->Form) files.push_back(unit->FormFileName);
    }
    std::string copiedProject;
    try {
        // The project file comes first in the list, so choosing a folder that already holds it,
        // the project's own included, fails before anything is copied.
        for (const std::string& file : files) {
            // With the project in /work/Shop, /work/Shop/units/Main.cpp becomes units/Main.cpp and
            // lands in that subfolder of the target. /work/Common/Log.cpp becomes
            // ../Common/Log.cpp and is skipped. The relative path is empty for a file without a
            // name or under another root.
            const std::filesystem::path relative =
                std::filesystem::path(file).lexically_relative(from);
            if (relative.empty() || relative.begin()->string() == "..")
                continue;  // not the project's own
            const std::string target = (to / relative).string();
            // Existing files are never written over: the exception ends the copying and the open
            // project stays the original one.
            if (os::DiskFileSystem().Stat(target).Kind != os::TFileKind::Missing) {
                throw classlib::EFCreateError("Cannot save the project as " + target +
                                              ": a file of that name is there already");
            }
            os::DiskFileSystem().MakeFolders((to / relative).parent_path().string());
            os::DiskFileSystem().WriteFile(target,
                                           os::DiskFileSystem().ReadFile(file, ide::kReadLimit));
            // Always reached when the loop ends normally, as the project file lies directly in the
            // folder the paths are relative to.
            if (file == project->IdeFileName) copiedProject = target;
        }
    } catch (const classlib::Exception& e) {
        prompts_.ShowError(this, DecodeText(e.Message()));
        return;
    }
    OpenProjectFile(FileText(copiedProject));
}

void TIdeWindow::ReloadProject() {
    const ide::TProject* project = ide_.Project();
    if (!project) return;
    // A copy, not a reference: discarding the project ends the object that holds the name.
    const std::string file = project->IdeFileName;
    ide_.DiscardProject();
    // The steps belong to forms of the discarded project. The history is emptied in place, not
    // replaced by another object, because the form pane holds a pointer to it.
    history_ = TDesignHistory();
    try {
        if (!ide_.OpenProject(file))
            prompts_.ShowError(this, FileText(file) + QStringLiteral(": no project to open"));
    } catch (const classlib::Exception& e) {
        prompts_.ShowError(this, DecodeText(e.Message()));
    }
    RefreshView();
}

void TIdeWindow::SaveAll() {
    SaveEverything();
}

// Looks the module up by the file name kept in the tree item each time, so no pointer to a module
// outlives a save, reload or close. The result is null without a current item, and callers check
// it.
const ide::TModule* TIdeWindow::ShownModule() const {
    const QTreeWidgetItem* item = ProjectTree->currentItem();
    return item ? FindModuleView(ide_, FileBytes(item->data(0, kModuleFileRole).toString()))
                : nullptr;
}

void TIdeWindow::SaveFormAsMacro() {
    const ide::TModule* module = ShownModule();
    if (!module || !module->Form) return;
    const std::optional<QString> chosen =
        prompts_.ChooseMacroFile(this, FileText(module->Ident + ".mac"));
    if (!chosen) return;
    const host::TFormSource source = host::FormSourceOf(*module);
    const std::filesystem::path macro = std::filesystem::absolute(FileBytes(*chosen));
    try {
        // For /work/Main.mac the macro is made with the folder /work and the name Main.
        const host::TFormMacro made =
            host::MakeFormMacro(source, macro.parent_path().string(), macro.stem().string());
        // Pictures go out before the macro's text, so that a picture that cannot be written ends
        // the save before there is a macro that refers to it.
        for (const auto& [file, bytes] : made.Pictures) {
            os::DiskFileSystem().WriteFile((macro.parent_path() / file).string(), bytes);
        }
        os::DiskFileSystem().WriteFile(macro.string(), made.Text);
        statusBar()->showMessage(QStringLiteral("Saved as ") + FileText(macro.string()));
    } catch (const classlib::Exception& e) {
        prompts_.ShowError(this, DecodeText(e.Message()));
    }
}

void TIdeWindow::OpenProject() {
    const std::optional<QString> chosen =
        prompts_.ChooseProject(this, FileText(ide_.FullPath(".")));
    if (chosen) OpenProjectFile(*chosen);
}

void TIdeWindow::OpenProjectFile(const QString& chosen) {
    if (!MayLetGoOfProject(QStringLiteral("The open project closes first. Save its changes?"))) {
        return;
    }
    try {
        if (!ide_.OpenProject(FileBytes(chosen))) {
            prompts_.ShowError(this, chosen + QStringLiteral(": no project to open"));
        } else {
            // The list gets the name the IDE holds for the project, the same one SaveEverything
            // remembers, not the text the user chose.
            Remember(ide_.Project()->IdeFileName);
        }
    } catch (const classlib::Exception& e) {
        prompts_.ShowError(this, DecodeText(e.Message()));
    }
    RefreshView();
}

void TIdeWindow::CloseProject() {
    if (!ide_.Project()) return;
    if (MayLetGoOfProject(QStringLiteral("Save the project's changes before it closes?"))) {
        // Empty after a discard, so the project is looked up again before it is closed.
        if (ide_.Project() && !ide_.CloseProject()) {
            prompts_.ShowError(this, QStringLiteral("The project stays open."));
        }
    }
    RefreshView();
}

// Asks only about an open project; changed loose modules alone do not hold anything up here, as
// they do in MayClose. Discard drops the project at once, so a caller that goes on to close it
// must check whether there still is one.
bool TIdeWindow::MayLetGoOfProject(const QString& question) {
    if (!ide_.Project() || !ide_.HasUnsavedChanges()) return true;
    switch (prompts_.AskSaveChanges(this, question, true)) {
        case TSaveAnswer::Save:
            return SaveEverything();
        case TSaveAnswer::Discard:
            ide_.DiscardProject();
            return true;
        case TSaveAnswer::Cancel:
            break;
    }
    return false;
}

void TIdeWindow::About() {
    QStringList names;
    for (ide::TIExpert* expert : experts_.Experts()) names << DecodeText(expert->GetName());
    prompts_.ShowAbout(
        this, QStringLiteral("About Quorvex"),
        QStringLiteral("Quorvex " QUORVEX_VERSION
                       "\n\nA small IDE whose experts make projects from macros: "
                       "File > New... lists them.\n\nExperts: %1")
            .arg(names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", "))));
}

// Asked when the window closes and when the session ends. Discard drops nothing, unlike in
// MayLetGoOfProject: the changes simply go with the program, and they are still there if the
// session's end is called off elsewhere.
bool TIdeWindow::MayClose() {
    if (!ide_.HasUnsavedChanges()) return true;
    const ide::TProject* project = ide_.Project();
    const QString what = project ? QStringLiteral("the project ") + DecodeText(project->Ident)
                                 : QStringLiteral("the open files");
    switch (
        prompts_.AskSaveChanges(this, QStringLiteral("Save the changes to %1?").arg(what), true)) {
        case TSaveAnswer::Save:
            return SaveEverything();
        case TSaveAnswer::Discard:
            return true;
        case TSaveAnswer::Cancel:
            break;
    }
    return false;
}

void TIdeWindow::closeEvent(QCloseEvent* event) {
    if (!MayClose()) {
        event->ignore();
        return;
    }
    // Stored only once closing is certain, and while the window and its splitter still have their
    // sizes.
    SaveLayout();
    event->accept();
}

void TIdeWindow::RestoreLayout() {
    const os::TSettings settings(kLayoutSettings);
    const auto left = settings.ReadInteger(QStringLiteral("Left"));
    const auto top = settings.ReadInteger(QStringLiteral("Top"));
    const auto width = settings.ReadInteger(QStringLiteral("Width"));
    const auto height = settings.ReadInteger(QStringLiteral("Height"));
    const auto treeWidth = settings.ReadInteger(QStringLiteral("TreeWidth"));
    const QRect available = screen()->availableGeometry();
    // The default is three quarters of the screen, centred: on 1600 by 800 free pixels at 0, 0 the
    // window gets 1200 by 600 at 200, 100.
    QRect frame(available.x() + available.width() / 8, available.y() + available.height() / 8,
                available.width() * 3 / 4, available.height() * 3 / 4);
    // Position and size count only together, and sizes of 100 or less are refused so that the
    // window stays usable. Left and top are tested for being stored, not for their value, since 0
    // and negative positions are valid.
    if (left && top && width && height && *width > 100 && *height > 100) {
        frame = QRect(*left, *top, *width, *height);
    }
    setGeometry(frame);
    // A stored width of 0, as from a tree dragged shut, falls back to a quarter, so the tree is in
    // sight again at the next start.
    const int tree = treeWidth && *treeWidth > 0 ? *treeWidth : frame.width() / 4;
    const int propertyPane = frame.width() / 4;
    // A wide stored tree can leave nothing for the middle: a frame of 800 with a tree of 700 and
    // properties of 200 comes to -100, which is raised to 1 because sizes must not be negative.
    splitter_->setSizes({tree, std::max(1, frame.width() - tree - propertyPane), propertyPane});
    if (settings.ReadInteger(QStringLiteral("Maximized")).value_or(0) != 0) {
        // Set on top of the normal geometry, so that leaving the maximized state returns to the
        // stored frame.
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

void TIdeWindow::SaveLayout() {
    // For a maximized window this is the size it goes back to, not the full screen. It is the area
    // inside the window's border, matching setGeometry in RestoreLayout; with the outer frame the
    // window would shift a little at each start.
    const QRect frame = normalGeometry().isValid() ? normalGeometry() : geometry();
    try {
        os::TSettings settings(kLayoutSettings);
        settings.WriteInteger(QStringLiteral("Left"), frame.x());
        settings.WriteInteger(QStringLiteral("Top"), frame.y());
        settings.WriteInteger(QStringLiteral("Width"), frame.width());
        settings.WriteInteger(QStringLiteral("Height"), frame.height());
        settings.WriteInteger(QStringLiteral("Maximized"), isMaximized() ? 1 : 0);
        settings.WriteInteger(QStringLiteral("TreeWidth"), splitter_->sizes().value(0));
    } catch (const classlib::Exception& e) {
        // The window goes all the same; only its layout is not kept.
        std::fprintf(stderr, "quorvex: the window's layout is not kept: %s\n", e.Message().c_str());
    }
}
