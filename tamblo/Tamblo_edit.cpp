#include "tamblo/Tamblo_edit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>

#include "colormemo/colormemo.h"
#include "platform/classlib/exceptions.h"
#include "platform/ui/design_scale.h"
#include "tamblo/Tamblo_files.h"
#include "tamblo/Tamblo_findbar.h"
#include "tamblo/Tamblo_rules.h"

namespace {

constexpr int kDesignSplitterWidth = 5;  // at 120 pixels per inch

void SetUpMemo(QPlainTextEdit& memo, const QString& name) {
    memo.setObjectName(name);
    memo.setFont(DesignFont(memo, QStringLiteral("Courier New"), 15, QFont::TypeWriter));
    memo.setLineWrapMode(QPlainTextEdit::NoWrap);
    memo.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo.setTabChangesFocus(true);
}

QString ProgramName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

// The platform's keys for a command, or fallback where the platform has none.
QList<QKeySequence> StandardKeys(QKeySequence::StandardKey key, const QKeySequence& fallback) {
    const QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    return keys.isEmpty() ? QList<QKeySequence>{fallback} : keys;
}

// Go to line has no key of the platform's own: Ctrl+G where Find next leaves it free, as most
// editors have it, else Ctrl+L.
QKeySequence GoToLineKey() {
    const QKeySequence ctrlG(Qt::CTRL | Qt::Key_G);
    return QKeySequence::keyBindings(QKeySequence::FindNext).contains(ctrlG)
               ? QKeySequence(Qt::CTRL | Qt::Key_L)
               : ctrlG;
}

}  // namespace

QString PaneText(const QPlainTextEdit& pane) {
    // The raw text keeps every character; the plain text would turn no-break spaces into spaces.
    return pane.document()->toRawText().replace(QChar::ParagraphSeparator, u'\n');
}

TEditForm::TEditForm(TEditorUi& ui, TFileStore& files, std::optional<QString> argument,
                     QWidget* parent)
    : QMainWindow(parent), ui_(ui), files_(files), placement_(*this, ui), document_(files) {
    CreateComponents();
    CreateMenu();
    StartUp(argument);
}

// The panes are deleted by the widget's destructor, after this one, and losing the focus as they
// go would call back into a window that is no longer whole.
TEditForm::~TEditForm() {
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void TEditForm::CreateComponents() {
    setObjectName(QStringLiteral("EditForm"));
    setWindowTitle(QStringLiteral("EditForm"));
    setFont(DesignFont(*this, QStringLiteral("MS Sans Serif"), 14, QFont::SansSerif));

    panes_ = new QSplitter(Qt::Horizontal, this);
    panes_->setChildrenCollapsible(false);
    panes_->setOpaqueResize(true);
    panes_->setHandleWidth(Scaled(*this, kDesignSplitterWidth));
    KeysMemo = new QPlainTextEdit(panes_);
    MacMemo = new TColorMemo(panes_);
    OutputMemo = new QPlainTextEdit(panes_);
    SetUpMemo(*KeysMemo, QStringLiteral("KeysMemo"));
    SetUpMemo(*MacMemo, QStringLiteral("MacMemo"));
    SetUpMemo(*OutputMemo, QStringLiteral("OutputMemo"));
    OutputMemo->setReadOnly(true);
    OutputMemo->setUndoRedoEnabled(false);  // refreshes edit it in place, and nobody undoes them
    OutputMemo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    AddMacroRules(MacMemo->ColorRules());
    // The side panes keep their widths when the window is resized; the macro pane takes the rest.
    panes_->setStretchFactor(0, 0);
    panes_->setStretchFactor(1, 1);
    panes_->setStretchFactor(2, 0);
    Splitter1 = panes_->handle(1);
    Splitter2 = panes_->handle(2);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter1->setCursor(Qt::SizeHorCursor);
    Splitter2->setCursor(Qt::SizeHorCursor);
    setCentralWidget(panes_);
    FindBar = new TFindBar(this);
    addToolBar(Qt::BottomToolBarArea, FindBar);
    // The find bar is the one tool bar, and no choice of tool bars to show.
    setContextMenuPolicy(Qt::PreventContextMenu);

    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    CaretLabel = new QLabel(StatusBar1);
    CaretLabel->setObjectName(QStringLiteral("CaretLabel"));
    MarkersLabel = new QLabel(StatusBar1);
    MarkersLabel->setObjectName(QStringLiteral("MarkersLabel"));
    for (QLabel* label : {MarkersLabel, CaretLabel}) {
        label->setContentsMargins(Scaled(*this, 8), 0, Scaled(*this, 8), 0);
        StatusBar1->addPermanentWidget(label);
    }
    // Wide enough for long texts, so that the numbers do not push each other about as they grow.
    CaretLabel->setMinimumWidth(
        CaretLabel->fontMetrics().horizontalAdvance(QStringLiteral("Line 88888, Col 888")) +
        Scaled(*this, 16));
    ShowMarkerCount(0);  // the output is empty until the first change

    setTabOrder(MacMemo, KeysMemo);
    setTabOrder(KeysMemo, OutputMemo);

    connect(MacMemo, &QPlainTextEdit::textChanged, this, &TEditForm::MacMemoChange);
    connect(KeysMemo, &QPlainTextEdit::textChanged, this, &TEditForm::KeysMemoChange);
    for (QPlainTextEdit* memo : {KeysMemo, static_cast<QPlainTextEdit*>(MacMemo), OutputMemo})
        connect(memo, &QPlainTextEdit::cursorPositionChanged, this, [this, memo] {
            if (memo == activeMemo_) UpdateCaretLabel();
        });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        for (QPlainTextEdit* memo : {KeysMemo, static_cast<QPlainTextEdit*>(MacMemo), OutputMemo})
            if (now == memo) MemoFocused(memo);
    });

    // Files dropped anywhere on the window open in their panes; on the editable panes the drop
    // of anything else stays theirs.
    setAcceptDrops(true);
    MacMemo->viewport()->installEventFilter(this);
    KeysMemo->viewport()->installEventFilter(this);
    // A double click or Enter on a marker in the output leads to the macro line that made it.
    OutputMemo->installEventFilter(this);
    OutputMemo->viewport()->installEventFilter(this);

    FindBar->OnFindNext = [this] { FindNextMatch(); };
    FindBar->OnReplace = [this] { FindBarReplace(); };
    FindBar->OnReplaceAll = [this] { FindBarReplaceAll(); };
    FindBar->OnClose = [this] { FindBarClose(); };
}

void TEditForm::CreateMenu() {
    QMenuBar* MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    const auto menu = [&](const char* name, const QString& caption) {
        QMenu* item = MainMenu1->addMenu(caption);
        item->setObjectName(QString::fromLatin1(name));
        // Escape closes a menu into the menu bar, which then keeps the keys: the next character
        // typed would go to it rather than to the pane, and the Edit menu would find no pane
        // focused. The pane gets them back once the menu is gone, unless another took its place.
        connect(item, &QMenu::aboutToHide, this, [this] {
            QTimer::singleShot(0, this, [this] {
                if (menuBar()->hasFocus() && !QApplication::activePopupWidget())
                    activeMemo_->setFocus(Qt::PopupFocusReason);
            });
        });
        return item;
    };
    const auto item = [&](QMenu* owner, const char* name, const QString& caption,
                          void (TEditForm::*handler)(), const QList<QKeySequence>& keys = {}) {
        QAction* action = owner->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    const auto separator = [&](QMenu* owner, const char* name) {
        owner->addSeparator()->setObjectName(QString::fromLatin1(name));
    };
    const auto standard = [](QKeySequence::StandardKey key) {
        return QKeySequence::keyBindings(key);
    };

    File1 = menu("File1", QStringLiteral("&File"));
    connect(File1, &QMenu::aboutToShow, this, &TEditForm::File1Click);
    New1 = item(File1, "New1", QStringLiteral("&New"), &TEditForm::New1Click,
                standard(QKeySequence::New));
    Open1 = item(File1, "Open1", QStringLiteral("&Open..."), &TEditForm::Open1Click,
                 standard(QKeySequence::Open));
    Recent1 = File1->addMenu(QStringLiteral("&Recent files"));
    Recent1->setObjectName(QStringLiteral("Recent1"));
    Save1 = item(File1, "Save1", QStringLiteral("&Save"), &TEditForm::Save1Click,
                 standard(QKeySequence::Save));
    SaveAs1 = item(File1, "SaveAs1", QStringLiteral("Save &As..."), &TEditForm::SaveAs1Click,
                   standard(QKeySequence::SaveAs));
    separator(File1, "N1");
    Exit1 = item(File1, "Exit1", QStringLiteral("E&xit"), &TEditForm::Exit1Click,
                 standard(QKeySequence::Quit));

    Edit1 = menu("Edit1", QStringLiteral("&Edit"));
    connect(Edit1, &QMenu::aboutToShow, this, &TEditForm::Edit1Click);
    mUndo = item(Edit1, "mUndo", QStringLiteral("&Undo"), &TEditForm::mUndoClick,
                 {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    separator(Edit1, "N3");
    mCut = item(Edit1, "mCut", QStringLiteral("Cu&t"), &TEditForm::mCutClick,
                {QKeySequence(Qt::CTRL | Qt::Key_X)});
    mCopy = item(Edit1, "mCopy", QStringLiteral("&Copy"), &TEditForm::mCopyClick,
                 {QKeySequence(Qt::CTRL | Qt::Key_C)});
    mPaste = item(Edit1, "mPaste", QStringLiteral("&Paste"), &TEditForm::mPasteClick,
                  {QKeySequence(Qt::CTRL | Qt::Key_V)});
    separator(Edit1, "N4");
    mFind = item(Edit1, "mFind", QStringLiteral("&Find..."), &TEditForm::mFindClick,
                 standard(QKeySequence::Find));
    mFindNext = item(Edit1, "mFindNext", QStringLiteral("Find &next"), &TEditForm::mFindNextClick,
                     standard(QKeySequence::FindNext));
    mReplace = item(Edit1, "mReplace", QStringLiteral("&Replace..."), &TEditForm::mReplaceClick,
                    StandardKeys(QKeySequence::Replace, QKeySequence(Qt::CTRL | Qt::Key_H)));
    mGoToLine = item(Edit1, "mGoToLine", QStringLiteral("&Go to line..."),
                     &TEditForm::mGoToLineClick, {GoToLineKey()});

    View1 = menu("View1", QStringLiteral("&View"));
    Keys1 = item(View1, "Keys1", QStringLiteral("&Keys"), &TEditForm::Keys1Click,
                 {QKeySequence(Qt::Key_F8)});
    Output1 = item(View1, "Output1", QStringLiteral("Out&put"), &TEditForm::Output1Click,
                   {QKeySequence(Qt::Key_F9)});
    for (QAction* view : {Keys1, Output1}) {
        view->setCheckable(true);
        view->setChecked(true);
    }
    separator(View1, "N2");
    Openkeys1 =
        item(View1, "Openkeys1", QStringLiteral("&Open keys..."), &TEditForm::Openkeys1Click);
    Savekeys1 =
        item(View1, "Savekeys1", QStringLiteral("&Save keys..."), &TEditForm::Savekeys1Click);
    Savekeysas1 = item(View1, "Savekeysas1", QStringLiteral("Save keys &as..."),
                       &TEditForm::Savekeysas1Click);

    Help1 = menu("Help1", QStringLiteral("&Help"));
    About = item(Help1, "About", QStringLiteral("&About..."), &TEditForm::AboutClick);
}

void TEditForm::SetBounds(const QRect& outer) {
    placement_.Place([outer](const QMargins&) { return outer; });
}

// A settings file may hold any numbers; what it holds never puts the window where it cannot be
// reached or makes it smaller than its panes and menu need.
void TEditForm::RestoreBounds(int left, int top, int width, int height) {
    placement_.Place([=, this](const QMargins& frame) {
        return FitOnScreens(left, top, width, height, minimumSizeHint().grownBy(frame),
                            AvailableScreens());
    });
}

void TEditForm::SetPaneWidths(int keysWidth, int outputWidth) {
    keysWidth_ = std::max(0, keysWidth);
    outputWidth_ = std::max(0, outputWidth);
    ApplyPaneWidths();
}

void TEditForm::NotePaneWidths() {
    if (!KeysMemo->isHidden()) keysWidth_ = KeysMemo->width();
    if (!OutputMemo->isHidden()) outputWidth_ = OutputMemo->width();
}

void TEditForm::ApplyPaneWidths() {
    int middle = panes_->width();
    if (!KeysMemo->isHidden()) middle -= keysWidth_ + panes_->handleWidth();
    if (!OutputMemo->isHidden()) middle -= outputWidth_ + panes_->handleWidth();
    panes_->setSizes({keysWidth_, std::max(1, middle), outputWidth_});
}

// A hidden side pane keeps its width for when it is shown again.
void TEditForm::ShowKeysPane(bool shown) {
    NotePaneWidths();
    Keys1->setChecked(shown);
    KeysMemo->setVisible(shown);
    Splitter1->setVisible(shown);
    ApplyPaneWidths();
}

void TEditForm::ShowOutputPane(bool shown) {
    NotePaneWidths();
    Output1->setChecked(shown);
    OutputMemo->setVisible(shown);
    Splitter2->setVisible(shown);
    MarkersLabel->setVisible(shown);  // a hidden pane's output is not made, so nothing is counted
    ApplyPaneWidths();
}

void TEditForm::SetMacFileName(const QString& name) {
    if (document_.SetMacFileName(name))
        setWindowTitle(document_.MacroTitle() + QStringLiteral(" - ") + ProgramName());
}

void TEditForm::MacMemoChange() {
    document_.MacroChanged();
    RequestPreview();
}

void TEditForm::KeysMemoChange() {
    document_.KeysChanged(PaneText(*KeysMemo));
    RequestPreview();
}

void TEditForm::ResetPaneSelection(QPlainTextEdit& pane) {
    QTextCursor cursor = pane.textCursor();
    cursor.clearSelection();
    pane.setTextCursor(cursor);
}

QPlainTextEdit& TEditForm::PaneOf(TFilePane pane) const {
    return pane == TFilePane::Macro ? *MacMemo : *KeysMemo;
}

void TEditForm::LoadPane(TFilePane pane, const QString& path) {
    PaneOf(pane).setPlainText(document_.Read(pane, path));
}

// What the user typed is never refused: where the file's encoding cannot hold it, the file
// becomes UTF-8 if the user agrees, and otherwise nothing is written.
void TEditForm::SavePane(TFilePane pane) {
    const QString text = PaneText(PaneOf(pane));
    const QString& path =
        pane == TFilePane::Macro ? document_.State().MacFileName : document_.State().KeysFileName;
    if (!document_.Holds(pane, text) &&
        !ui_.AskYesNo(this,
                      QFileInfo(path).fileName() +
                          QStringLiteral(" is Latin-1 text, which cannot hold every character "
                                         "it now has. Save it as UTF-8?"),
                      QStringLiteral("Save")))
        throw classlib::EAbort("Not saved");
    document_.Save(pane, text);
}

void TEditForm::TouchResourceScripts() {
    ::TouchResourceScripts(files_, document_.State().MacFileName);
}

// The View commands.

void TEditForm::Keys1Click() {
    ShowKeysPane(Keys1->isChecked());  // triggering has inverted the check already
    QPlainTextEdit* focus = Keys1->isChecked() ? KeysMemo : MacMemo;
    if (!focus->hasFocus()) focus->setFocus();
}

void TEditForm::Output1Click() {
    ShowOutputPane(Output1->isChecked());
    if (Output1->isChecked() && document_.State().OutputPending) UpdatePreview();
    if (!MacMemo->hasFocus()) MacMemo->setFocus();
}

// The Edit commands act on whichever of the three panes has the focus.

QPlainTextEdit* TEditForm::FocusedMemo() const {
    QWidget* focus = focusWidget();
    // A menu reached by the keys leaves the menu bar with them, which gives them back to the
    // pane the menu was opened from: that pane is the one the Edit commands are for.
    if (focus == menuBar()) return activeMemo_;
    for (QPlainTextEdit* memo : {KeysMemo, static_cast<QPlainTextEdit*>(MacMemo), OutputMemo})
        if (focus == memo) return memo;
    return nullptr;
}

void TEditForm::Edit1Click() {
    QPlainTextEdit* memo = FocusedMemo();
    mCut->setEnabled(memo == MacMemo || memo == KeysMemo);
    mPaste->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
    mUndo->setEnabled(memo && memo->document()->isUndoAvailable());
    mCopy->setEnabled(true);
}

void TEditForm::mUndoClick() {
    if (QPlainTextEdit* memo = FocusedMemo()) memo->undo();
}

void TEditForm::mCutClick() {
    if (QPlainTextEdit* memo = FocusedMemo()) memo->cut();
}

void TEditForm::mCopyClick() {
    if (QPlainTextEdit* memo = FocusedMemo()) memo->copy();
}

void TEditForm::mPasteClick() {
    if (QPlainTextEdit* memo = FocusedMemo()) memo->paste();
}

void TEditForm::AboutClick() {
    if (!aboutForm_) return;
    aboutForm_->show();
    aboutForm_->raise();
    aboutForm_->activateWindow();
}

void TEditForm::Exit1Click() {
    close();
}

// Closing.

void TEditForm::closeEvent(QCloseEvent* event) {
    bool canClose = false;
    RunCommand([&] { canClose = FormCloseQuery(); });
    if (!canClose) {
        event->ignore();
        return;
    }
    RunCommand([&] { FormClose(); });
    event->accept();
}

bool TEditForm::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            if (watched == MacMemo->viewport() || watched == KeysMemo->viewport())
                return HandleFileDrag(*event);
            break;
        case QEvent::MouseButtonDblClick:
            if (watched == OutputMemo->viewport()) {
                const auto& click = static_cast<const QMouseEvent&>(*event);
                if (click.button() == Qt::LeftButton)
                    return JumpToMarker(
                        OutputMemo->cursorForPosition(click.position().toPoint()).block());
            }
            break;
        case QEvent::KeyPress:
            if (watched == OutputMemo) {
                const auto& key = static_cast<const QKeyEvent&>(*event);
                if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
                    (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
                    return JumpToMarker(OutputMemo->textCursor().block());
            }
            break;
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TEditForm::FormCloseQuery() {
    return QuerySaveMacro() && QuerySaveKeys();
}
