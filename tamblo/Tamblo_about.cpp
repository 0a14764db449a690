/*
 * Builds the about window in its constructor: two read-only text panes between plain margin
 * panels, with the buttons in a strip below. Key presses in the window and in its four controls
 * pass through eventFilter to FormKeyDown first, so that Enter and Escape close the window
 * wherever the focus is; both buttons close it too. A click on the bracketed text of the left pane
 * comes back through that pane's callback and is handed to ui_ to open.
 */
#include "tamblo/Tamblo_about.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextBlock>
#include <algorithm>
#include <cmath>

#include "colormemo/colormemo.h"
#include "platform/ui/design_scale.h"
#include "tamblo/Tamblo_rules.h"
#include "tamblo/Tamblo_ui.h"

namespace {

// The maker's address is the guide that is installed with the program, so that it opens
// without a network.
constexpr const char* kMakerLines[] = {
    "Quorvex",
    "by Brakka",
    "<tamblo.html>",
    "",
    "Quorvex is a utility for",
    "code-generation in",
    "experts. You write a",
    "macro file in the editor",
    "Tamblo. Then run it",
    "through an expert which",
    "includes the ZedoDir",
    "unit to do the stuff.",
    "",
    "ZedoDir uses the",
    "same techniques as",
    "the user would: it enters",
    "text values into the",
    "Object Inspector, clicks",
    "the right-click popup",
    "button &c. Now you can",
    "automate it all!",
};

// One entry is one line of the pane. Literals with no comma between them are joined by the
// compiler, which is how the two long --Create entries stay single lines; a new entry needs its
// comma, or it runs into the next.
constexpr const char* kSummaryLines[] = {
    "Preprocessor directives:",
    "%% full-line comments",
    "%%define key value",
    "%%ldef key",
    "the definition of the key",
    "%%endldef",
    "In the code, %key%s expanded",
    "%%ifdef key / %%endif",
    "%%ifndef key / %%endif",
    "%%ifeq key val / %%endif",
    "%%ifneq key val / %%endif",
    "",
    "",
    "--EnsureUniqueName=nForm,nUnit,xDir",
    "--CreateProject=nFileName,nOptionName,cbConfigCode,pCustom|cpApplication|cpLibrary|"
    "cpCanShowSource",
    "--CreateForm=nAncestor,nForm,nUnit,nDir,bConfigCode,cmAddToProject|cmMarkModified|"
    "cmShowForm|cmShowSource|cmUnNamed",
    "--CreateComponent=TButton,Container,50,50,100,100",
    "--OpenForm=nForm",
    "--OpenProject=name",
    "--CloseProject=result",
    "--CreateFile=nUnit,nSuffix,nDir,bConfigCode,cmFlags",
    "--SaveFile=nDir,nUnit,nSuffix,bCode",
    "--NotAutoCreate=nForm",
    "The bBody+bOther- define and undefine values. That's so you",
    "can control which bits of the script are used to supply",
    "the source code of the module. Container can",
    "be empty to create on the form, or 'it' to create in the",
    "most recent component, or the name of a component.",
    "",
    "--GetProp=Prop,key",
    "Name=btnOk (sets a property to the specified text)",
    "Name.Subname=prop",
    ":New &Page (invokes a component-editor)",
    "",
    "--FindFormComponent",
    "--FindComponent (Name)",
    "--GetSubComponent (0)",
    "We have a notion of current-form and current-component to",
    "which all operations apply. FindComponent looks for it",
    "on the form. GetSubComponent looks for owned components.",
    "",
    "--GetVals (key1,key2)",
    "--SetVal (Key,Val)",
    "--MessageBox=body,title,MB_OK|MB_OKCANCEL|MB_YESNO,key",
    "--Call=xresource",
    "GetVals pops up a dialog box asking the user to supply",
    "definitions for the keys. MessageBox will pop up a box",
    "and return either IDOK, IDYES or just empty.",
    "",
    "--IsComponentInstalled=name,key",
    "--IsFormValid=key",
    "--IsComponentValid=key",
    " --IsProjectValid=key.",
    "",
    "--Icon=*SCRPLUS|*IDE|*SETUP|*SCRICON1|*SCRICON2|*SCRICON3 or filename for TImage components",
    "--Bitmap=*SCRPLUS|*SCRCORNERS|*SCRMONITOR or filename for TImage components",
    "These calls are specific to TImage components.",
};

// N is deduced from the array, so a table can grow with no count to keep in step. The newline goes
// between lines only: "a", "", "b" become "a\n\nb", where the empty entry shows as a blank line
// and the last line gets no newline.
template <std::size_t N>
QString JoinLines(const char* const (&lines)[N]) {
    QStringList joined;
    for (const char* line : lines) joined << QString::fromUtf8(line);
    return joined.join(u'\n');
}

// The parent deletes the panel, so the plain pointer returned must not be deleted by the caller.
QWidget* Panel(QWidget* parent, const char* name) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    return panel;
}

void SetUpPane(TColorMemo& memo, const char* name, int designFontHeight) {
    memo.setObjectName(QString::fromLatin1(name));
    memo.setFrameShape(QFrame::NoFrame);
    memo.SetColor(clBtnFace);
    memo.setFont(
        DesignFont(memo, QStringLiteral("MS Sans Serif"), designFontHeight, QFont::SansSerif));
    memo.setReadOnly(true);
    // setReadOnly sets the interaction flags itself, so these must follow it; the keyboard flag
    // lets text be selected without a mouse.
    memo.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Lets Tab leave the pane, which the tab order set in CreateComponents relies on.
    memo.setTabChangesFocus(true);
}

// The design width holds the longest line in the font the design was made with. A font that
// stands in for it may be wider, and a wrapped line would push the last ones below the pane's
// end, where no scroll bar reaches; so the pane is as wide as its widest line needs, at least.
int FittingWidth(const QPlainTextEdit& pane, int designWidth) {
    const QFontMetrics metrics(pane.font());
    int widest = 0;
    // setPlainText starts a new block at each newline, so one block is one line of the table,
    // measured whole even where the pane would wrap it.
    for (QTextBlock block = pane.document()->begin(); block.isValid(); block = block.next())
        widest = std::max(widest, metrics.horizontalAdvance(block.text()));
    // Margin and frame count on both sides, the cursor once; the margin may be fractional and is
    // rounded up. A margin of 4, no frame and a cursor of 1 add 9, so a widest line of 170 gives
    // 179 where the design width is 164.
    const int margins = 2 * int(std::ceil(pane.document()->documentMargin())) +
                        2 * pane.frameWidth() + pane.cursorWidth();
    return std::max(designWidth, widest + margins);
}

}  // namespace

TAboutForm::TAboutForm(TEditorUi& ui, QWidget* parent)
    : QDialog(parent), ui_(ui), placement_(*this, ui) {
    CreateComponents();
}

// Nothing is released by hand: each control has the window as its direct or indirect parent, and
// Qt deletes it along with the window.
TAboutForm::~TAboutForm() = default;

void TAboutForm::CreateComponents() {
    setObjectName(QStringLiteral("AboutForm"));
    // The program ends with its main window, whether or not this one is still shown.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("About Tamblo"));
    setFont(DesignFont(*this, QStringLiteral("MS Sans Serif"), 14, QFont::SansSerif));
    const auto scaled = [&](int design) { return Scaled(*this, design); };

    PanelTop = Panel(this, "PanelTop");
    PanelTop->setFixedHeight(scaled(21));
    PanelBottom = Panel(this, "PanelBottom");
    PanelBottom->setFixedHeight(scaled(51));
    PanelLeft = Panel(this, "PanelLeft");
    PanelLeft->setFixedWidth(scaled(21));
    Panel1 = Panel(this, "Panel1");
    Panel1->setFixedWidth(scaled(21));

    btnOk = new QPushButton(QStringLiteral("OK"), PanelBottom);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // In design units, 10 above the button, its height of 31 and 10 below it make up the panel's
    // height of 51; change them together.
    btnOk->setGeometry(scaled(10), scaled(10), scaled(92), scaled(31));
    btnOk->setDefault(true);
    Button1 = new QPushButton(QStringLiteral("Button1"), PanelBottom);
    Button1->setObjectName(QStringLiteral("Button1"));
    // A left edge at -123 and a width of 92 put the right edge at -31, outside the panel, and the
    // height is 0. The button is thus out of sight without being hidden or disabled, and it keeps
    // its place in the tab order.
    Button1->setGeometry(scaled(-123), scaled(10), scaled(92), 0);
    connect(btnOk, &QPushButton::clicked, this, &TAboutForm::btnOkClick);
    connect(Button1, &QPushButton::clicked, this, &TAboutForm::Button1Click);

    MacMemo = new TColorMemo(this);
    SetUpPane(*MacMemo, "MacMemo", 15);
    MacMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MacMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    THotSpot& hotSpot = MacMemo->HotSpot();
    hotSpot.Active = true;
    hotSpot.BeginChar = '<';
    hotSpot.EndChar = '>';
    // The markers take the pane's own background colour, so that the brackets around the address
    // do not show.
    hotSpot.MarkerColor = clBtnFace;
    MacMemo->OnHotSpotClick = [this](TColorMemo&, const std::string& src) {
        MacMemoHotSpotClick(QString::fromStdString(src));
    };
    MacMemo->setPlainText(JoinLines(kMakerLines));
    // Must come after the font and the text are set, since both are measured.
    MacMemo->setFixedWidth(FittingWidth(*MacMemo, scaled(164)));

    ColorMemo4 = new TColorMemo(this);
    SetUpPane(*ColorMemo4, "ColorMemo4", 13);
    // Each directive keeps to a single line, however long; the horizontal bar reaches the rest of
    // it.
    ColorMemo4->setLineWrapMode(QPlainTextEdit::NoWrap);
    ColorMemo4->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ColorMemo4->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    AddMacroRules(ColorMemo4->ColorRules());
    ColorMemo4->setPlainText(JoinLines(kSummaryLines));

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    middle->addWidget(PanelLeft);
    middle->addWidget(MacMemo);
    // The only stretch in the row: the other three have fixed widths, so this pane takes what they
    // leave. With the left pane at its design width that is 640 - 21 - 164 - 21 = 434 design
    // units.
    middle->addWidget(ColorMemo4, 1);
    middle->addWidget(Panel1);
    // Giving the window as parent makes this its layout, and addLayout below hands middle over to
    // it, so neither is deleted by hand.
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addWidget(PanelTop);
    rows->addLayout(middle, 1);
    rows->addWidget(PanelBottom);

    // Each call places its second widget right after its first, so the calls have to follow the
    // order of the chain.
    setTabOrder(MacMemo, btnOk);
    setTabOrder(btnOk, Button1);
    setTabOrder(Button1, ColorMemo4);
    // A key press goes to the control that has the focus, so each control needs the filter; one
    // added without it would get Enter and Escape before the window does. The casts give the list
    // the single element type it needs.
    for (QWidget* control : {static_cast<QWidget*>(MacMemo), static_cast<QWidget*>(btnOk),
                             static_cast<QWidget*>(Button1), static_cast<QWidget*>(ColorMemo4)})
        control->installEventFilter(this);
    // Covers key presses sent to the window itself, as when no control has the focus.
    installEventFilter(this);

    // A dialog border: the client area is fixed, and the window starts centred on the screen by
    // its frame, title bar included, never beyond the screen's edges.
    setFixedSize(scaled(640), scaled(543));
    placement_.Place([this](const QMargins& frame) {
        const QList<QRect> screens = AvailableScreens();
        // The client size plus the frame: at a scale of 1, margins of 8 left, right and below and
        // 31 above make 640 by 543 into 656 by 582.
        QRect outer(QPoint(), size().grownBy(frame));
        // first() needs a list that is not empty; with no screen the rectangle stays at 0, 0.
        if (!screens.isEmpty()) outer.moveCenter(screens.first().center());
        return FitOnScreens(outer.left(), outer.top(), outer.width(), outer.height(), outer.size(),
                            screens);
    });
}

bool TAboutForm::eventFilter(QObject* watched, QEvent* event) {
    // The type is tested first because only a key event may be cast to QKeyEvent. Returning true
    // stops the event here, so that neither the control nor the dialog's own key handling acts on
    // it as well.
    if (event->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

bool TAboutForm::FormKeyDown(int key) {
    // Key_Return is the main key and Key_Enter the one on the keypad. Modifiers are not looked at,
    // so Ctrl+Enter closes the window too; other keys go on to the control, which keeps selecting
    // and scrolling by keyboard working.
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape) return false;
    // WA_DeleteOnClose is not set here, so closing hides the window and it can be shown again.
    close();
    return true;
}

void TAboutForm::btnOkClick() {
    close();
}

void TAboutForm::Button1Click() {
    close();
}

void TAboutForm::MacMemoHotSpotClick(const QString& src) {
    ui_.ShellOpen(this, src);
}
