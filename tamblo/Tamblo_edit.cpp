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
#include <algorithm>

#include "colormemo/colormemo.h"
#include "platform/classlib/exceptions.h"
#include "platform/classlib/streams.h"
#include "platform/ui/design_scale.h"
#include "preprocessor/mac.h"
#include "tamblo/Tamblo_files.h"
#include "tamblo/Tamblo_findbar.h"
#include "tamblo/Tamblo_markers.h"
#include "tamblo/Tamblo_rules.h"
#include "tamblo/Tamblo_settings.h"

namespace {

// The window's design, at 120 pixels per inch.
constexpr int kDesignLeft = 221;
constexpr int kDesignTop = 95;
constexpr int kDesignWidth = 921;
constexpr int kDesignHeight = 563;
constexpr int kDesignKeysWidth = 257;
constexpr int kDesignOutputWidth = 356;
constexpr int kDesignSplitterWidth = 5;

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

// Gives pane the text, shown holding what it shows now. Rebuilding the whole document of a long
// output costs more than a frame, so only the stretch between the common beginning and the
// common end is replaced; the result is the same text.
void ReplaceText(QPlainTextEdit& pane, QString& shown, QString text) {
    QTextDocument& document = *pane.document();
    if (document.characterCount() - 1 != shown.size()) {
        pane.setPlainText(text);
        shown = std::move(text);
        return;
    }
    const qsizetype common = std::min(shown.size(), text.size());
    const qsizetype head =
        std::mismatch(shown.cbegin(), shown.cbegin() + common, text.cbegin()).first -
        shown.cbegin();
    const qsizetype tail =
        std::mismatch(shown.crbegin(), shown.crbegin() + (common - head), text.crbegin()).first -
        shown.crbegin();
    QTextCursor cursor(&document);
    cursor.setPosition(int(head));
    cursor.setPosition(int(shown.size() - tail), QTextCursor::KeepAnchor);
    cursor.insertText(text.mid(head, text.size() - tail - head));
    shown = std::move(text);
}

}  // namespace

QString PaneText(const QPlainTextEdit& pane) {
    // The raw text keeps every character; the plain text would turn no-break spaces into spaces.
    return pane.document()->toRawText().replace(QChar::ParagraphSeparator, u'\n');
}

TEditForm::TEditForm(TEditorUi& ui, TFileStore& files, std::optional<QString> argument,
                     QWidget* parent)
    : QMainWindow(parent), ui_(ui), files_(files), placement_(*this, ui) {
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

// Start-up. Each settings group reads all its values before it applies any; a group with a
// value missing or of the wrong type, or a step that fails, keeps the design and the empty pane,
// silently, and the next group still runs.
void TEditForm::StartUp(const std::optional<QString>& argument) {
    // The native window, so that the frame around the stored outer bounds is known where the
    // platform can tell it before the window is shown.
    create();
    state_ = TEditState();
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
    const std::optional<QString> fnkeys = TEditorSettings().ReadString(QStringLiteral("fnkeys"));
    if (!fnkeys || fnkeys->isEmpty() || !files_.FileExists(*fnkeys)) return;
    LoadPane(*KeysMemo, keysFile_, *fnkeys);
    state_.KeysLineCount = PaneLineCount(PaneText(*KeysMemo));
    ResetPaneSelection(*KeysMemo);
    state_.KeysFileName = *fnkeys;
}

void TEditForm::ReadMacroGroup(const std::optional<QString>& argument) {
    QString path;
    if (!argument) {
        const std::optional<QString> fnmac = TEditorSettings().ReadString(QStringLiteral("fnmac"));
        if (!fnmac) return;
        path = *fnmac;
    } else if (*argument != QStringLiteral("/new")) {
        path = files_.FileExists(*argument) ? *argument : *argument + QStringLiteral(".mac");
    }
    if (path.isEmpty() || !files_.FileExists(path)) return;
    path = QFileInfo(path).absoluteFilePath();
    LoadPane(*MacMemo, macFile_, path);
    ResetPaneSelection(*MacMemo);
    SetMacFileName(path);
    state_.MacModified = false;
    AddRecentFile(path);
}

void TEditForm::ReadRecentGroup() {
    recent_.Read();
}

void TEditForm::ReadLayoutGroup() {
    const TEditorSettings settings;
    std::int32_t values[6];
    const char* names[6] = {"left", "top", "width", "height", "keyswidth", "outwidth"};
    for (int i = 0; i < 6; ++i) {
        const std::optional<std::int32_t> value =
            settings.ReadInteger(QString::fromLatin1(names[i]));
        if (!value) return;
        values[i] = *value;
    }
    RestoreBounds(values[0], values[1], values[2], values[3]);
    SetPaneWidths(values[4], values[5]);
}

void TEditForm::ReadPaneGroup() {
    const TEditorSettings settings;
    const std::optional<std::int32_t> vkeys = settings.ReadInteger(QStringLiteral("vkeys"));
    const std::optional<std::int32_t> voutp = settings.ReadInteger(QStringLiteral("voutp"));
    if (!vkeys || !voutp) return;
    ShowKeysPane(*vkeys != 0);
    ShowOutputPane(*voutp != 0);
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
    if (name == state_.MacFileName) return;
    state_.MacFileName = name;
    const QString macro =
        name.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(name).completeBaseName();
    setWindowTitle(macro + QStringLiteral(" - ") + ProgramName());
}

void TEditForm::MacMemoChange() {
    state_.MacModified = true;
    RequestPreview();
}

void TEditForm::KeysMemoChange() {
    keyTableStale_ = true;
    RequestPreview();
}

void TEditForm::RequestPreview() {
    state_.OutputPending = true;
    if (Output1->isChecked()) UpdatePreview();
}

void TEditForm::UpdatePreview() {
    state_.OutputPending = false;
    QScrollBar& scroll = *OutputMemo->verticalScrollBar();
    const int firstLine = scroll.value();
    const QTextCursor noted = OutputMemo->textCursor();
    const int selStart = noted.selectionStart();
    const int selLength = noted.selectionEnd() - selStart;

    classlib::TMemoryStream source(PaneTextForExpansion(PaneText(*MacMemo)));
    const std::string output = ExpandMacro(
        &source,
        [this](const std::string& key, bool& found, std::string& value) {
            FindKey(key, found, value);
        },
        nullptr, &outputOrigins_);
    ReplaceText(*OutputMemo, shownOutput_, PaneTextOf(output, TTextEncoding::Utf8));
    ShowMarkerCount(CountMarkers(output));

    // Restore as far as the new text is long enough.
    const int end = OutputMemo->document()->characterCount() - 1;
    QTextCursor restored(OutputMemo->document());
    restored.setPosition(std::min(selStart, end));
    restored.setPosition(std::min(selStart + selLength, end), QTextCursor::KeepAnchor);
    OutputMemo->setTextCursor(restored);
    scroll.setValue(firstLine);  // the noted first line on top again, as far as the text reaches
    if (OnPreviewUpdated) OnPreviewUpdated();
}

void TEditForm::FindKey(const std::string& key, bool& found, std::string& value) {
    if (keyTableStale_) {
        keyTable_.Assign(PaneTextForExpansion(PaneText(*KeysMemo)));
        keyTableStale_ = false;
    }
    keyTable_.Find(key, found, value);
}

void TEditForm::ResetPaneSelection(QPlainTextEdit& pane) {
    QTextCursor cursor = pane.textCursor();
    cursor.clearSelection();
    pane.setTextCursor(cursor);
}

void TEditForm::LoadPane(QPlainTextEdit& pane, TPaneFile& file, const QString& path) {
    std::string bytes = files_.ReadFile(path);
    pane.setPlainText(file.Load(std::move(bytes)));
}

// What the user typed is never refused: where the file's encoding cannot hold it, the file
// becomes UTF-8 if the user agrees, and otherwise nothing is written.
void TEditForm::SavePane(QPlainTextEdit& pane, TPaneFile& file, const QString& path) {
    const QString text = PaneText(pane);
    if (!file.Holds(text) &&
        !ui_.AskYesNo(this,
                      QFileInfo(path).fileName() +
                          QStringLiteral(" is Latin-1 text, which cannot hold every character "
                                         "it now has. Save it as UTF-8?"),
                      QStringLiteral("Save")))
        throw classlib::EAbort("Not saved");
    std::string bytes = file.Encode(text);
    files_.WriteFile(path, bytes);
    file.Saved(text, std::move(bytes));
}

void TEditForm::TouchResourceScripts() {
    ::TouchResourceScripts(files_, state_.MacFileName);
}

// The View commands.

void TEditForm::Keys1Click() {
    ShowKeysPane(Keys1->isChecked());  // triggering has inverted the check already
    QPlainTextEdit* focus = Keys1->isChecked() ? KeysMemo : MacMemo;
    if (!focus->hasFocus()) focus->setFocus();
}

void TEditForm::Output1Click() {
    ShowOutputPane(Output1->isChecked());
    if (Output1->isChecked() && state_.OutputPending) UpdatePreview();
    if (!MacMemo->hasFocus()) MacMemo->setFocus();
}

// The Edit commands act on whichever of the three panes has the focus.

QPlainTextEdit* TEditForm::FocusedMemo() const {
    QWidget* focus = focusWidget();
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

void TEditForm::FormClose() {
    TEditorSettings settings;
    const QRect bounds = placement_.OuterBounds();
    settings.WriteInteger(QStringLiteral("left"), bounds.left());
    settings.WriteInteger(QStringLiteral("top"), bounds.top());
    settings.WriteInteger(QStringLiteral("width"), bounds.width());
    settings.WriteInteger(QStringLiteral("height"), bounds.height());
    NotePaneWidths();
    settings.WriteInteger(QStringLiteral("keyswidth"), keysWidth_);
    settings.WriteInteger(QStringLiteral("outwidth"), outputWidth_);
    settings.WriteInteger(QStringLiteral("vkeys"), Keys1->isChecked() ? 1 : 0);
    settings.WriteInteger(QStringLiteral("voutp"), Output1->isChecked() ? 1 : 0);
}
