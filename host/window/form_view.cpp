/*
 * Draws a design form as real Qt widgets and turns clicks, drags and keys on them into edits of
 * the form. Show rebuilds the drawing from the component tree and gives each component's widget
 * that component's name, by which selection, hit tests and handles find their way back.
 * eventFilter takes the input meant for the drawn widgets; a drag moves only the widget until
 * release, and then the result goes through Edit into the history. Edit tells OnChanged from a
 * timer, so that the owner can call Show again. The form is held weakly and locked for each use.
 */
#include "host/window/form_view.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>

#include "host/window/design_history.h"
#include "platform/classlib/colors.h"
#include "platform/classlib/exceptions.h"
#include "platform/classlib/strings.h"
#include "platform/ide/form_restore.h"
#include "platform/ide/picture_data.h"
#include "platform/ide/project_files.h"
#include "platform/qttext/qt_text.h"

namespace {

using ide::TFormValue;

constexpr int kNonVisualSize = 28;  // the tile a component without a size is shown as
constexpr int kMargin = 12;         // around the form, as a desktop shows around a window
constexpr int kGrid = 8;            // what a drag snaps to
// The side of a square handle in pixels; PlaceHandles shifts each by half of it, 3, to centre it
// on its point.
constexpr int kHandleSize = 6;

// What a component's properties say, read as the IDE reads them: as set, else as its class
// has them.
class TShown {
  public:
    // Keeps a reference to the component, not a copy, so the component must stay alive as long as
    // this object is used.
    explicit TShown(const ide::TDesignComponent& component)
        : component_(component), description_(DescriptionFor(component)) {}

    const ide::TDesignComponent& Component() const { return component_; }
    const ide::TClassDescription& Description() const { return description_; }
    bool Has(std::string_view path) const { return description_.FindProperty(path) != nullptr; }

    // A path the class describes is answered through its description; one it does not describe
    // falls back to what the component itself stores, and one stored nowhere gives a default
    // TFormValue, which Boolean reads as false.
    TFormValue Value(std::string_view path) const {
        if (const ide::TPropertyDescription* property = description_.FindProperty(path)) {
            return component_.Value(*property, path);
        }
        const ide::TFormProperty* stored = component_.FindProperty(path);
        return stored ? stored->Value : TFormValue{};
    }
    // A value of another kind, such as a name, counts as 0 rather than as an error.
    int Integer(std::string_view path) const {
        const TFormValue value = Value(path);
        return value.Kind == TFormValue::TKind::Integer ? static_cast<int>(value.Integer) : 0;
    }
    QString Text(std::string_view path) const { return DecodeText(Value(path).Text); }
    bool Boolean(std::string_view path) const { return Value(path).Text == "True"; }
    QStringList Lines(std::string_view path) const {
        QStringList lines;
        for (const std::string& line : Value(path).Items) lines << DecodeText(line);
        return lines;
    }
    std::vector<std::string> Elements(std::string_view path) const { return Value(path).Items; }

  private:
    // The form's root is described by its ancestor, which only its form knows.
    static const ide::TClassDescription& DescriptionFor(const ide::TDesignComponent& component) {
        if (const std::shared_ptr<ide::TDesignForm> form = component.Form.lock()) {
            return form->DescriptionOf(component);
        }
        // A component that belongs to no living form can still be read, by its class name alone.
        return ide::DescriptionOf(component.ClassName);
    }

    const ide::TDesignComponent& component_;
    const ide::TClassDescription& description_;
};

// A colour the form file gives as a name or a number; a system colour is the desktop's, so the
// widget keeps its palette's.
std::optional<QColor> ExplicitColor(const TFormValue& value) {
    std::optional<classlib::TColor> color;
    if (value.Kind == TFormValue::TKind::Integer) {
        color = static_cast<classlib::TColor>(value.Integer);
    } else if (value.Kind == TFormValue::TKind::Identifier) {
        color = classlib::ColorOfIdentifier(value.Text);
    }
    // A value that is neither a number nor a name leaves color empty and ends here too; ApplyLook
    // then leaves the palette's roles as they are.
    if (!color || classlib::IsSystemColor(*color)) return std::nullopt;
    // The lowest byte is red: 0x00FF8000 gives red 0, green 128 and blue 255.
    return QColor(static_cast<int>(*color & 0xFF), static_cast<int>((*color >> 8) & 0xFF),
                  static_cast<int>((*color >> 16) & 0xFF));
}

bool HasElement(const std::vector<std::string>& elements, std::string_view element) {
    return std::find(elements.begin(), elements.end(), element) != elements.end();
}

// The component's font, colours and whether it is enabled, as the form file says.
void ApplyLook(QWidget& widget, const TShown& shown) {
    // Font.Name stands for the whole font: a class without it keeps the widget's own font, size
    // and style included.
    if (shown.Has("Font.Name")) {
        QFont font = widget.font();
        font.setFamily(shown.Text("Font.Name"));
        // The height is in pixels; a negative one counts the characters without their leading.
        if (const int height = shown.Integer("Font.Height"); height != 0) {
            // Both signs give the same size here, -11 and 11 alike 11 pixels; 0 keeps the widget's
            // own size, as Qt takes only pixel sizes above zero.
            font.setPixelSize(std::abs(height));
        }
        const std::vector<std::string> style = shown.Elements("Font.Style");
        font.setBold(HasElement(style, "fsBold"));
        font.setItalic(HasElement(style, "fsItalic"));
        font.setUnderline(HasElement(style, "fsUnderline"));
        font.setStrikeOut(HasElement(style, "fsStrikeOut"));
        widget.setFont(font);
    }
    QPalette palette = widget.palette();
    if (const std::optional<QColor> text = ExplicitColor(shown.Value("Font.Color"))) {
        // Widgets paint their text with different roles: labels with WindowText, edits and lists
        // with Text, buttons with ButtonText.
        for (QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            palette.setColor(role, *text);
        }
    }
    if (const std::optional<QColor> back =
            shown.Has("Color") ? ExplicitColor(shown.Value("Color")) : std::nullopt) {
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
            palette.setColor(role, *back);
        }
        // Without this a child widget such as a label paints no background of its own, and the
        // colour would not show.
        widget.setAutoFillBackground(true);
    }
    widget.setPalette(palette);
    // A widget is only ever disabled here, not enabled: Qt keeps what lies inside a disabled
    // widget disabled with it.
    if (shown.Has("Enabled") && !shown.Boolean("Enabled")) widget.setEnabled(false);
}

// A caption's "&" marks the letter after it, which is shown underlined; "&&" is one "&".
QString MarkedText(const QString& caption) {
    QString markup;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // "&Save && e&xit" becomes "<u>S</u>ave &amp; e<u>x</u>it": for "&&" the index has moved
        // to the second "&", which is then added below as plain text. An "&" at the very end has
        // no letter to mark and is shown as itself.
        if (caption[i] == u'&' && i + 1 < caption.size()) {
            ++i;
            if (caption[i] != u'&') {
                markup += QStringLiteral("<u>") + QString(caption[i]).toHtmlEscaped() +
                          QStringLiteral("</u>");
                continue;
            }
        }
        // The result is shown as rich text, so a caption such as "a<b" must be escaped or its "<"
        // would be read as the start of a tag.
        markup += QString(caption[i]).toHtmlEscaped();
    }
    return markup;
}

// Gives a null pixmap when the data holds no picture or Qt cannot decode it. No format is passed,
// so Qt tells it from the bytes.
QPixmap PictureOf(const TFormValue& data) {
    const std::optional<ide::TPicture> held = ide::ReadPictureData(data.Text);
    QPixmap picture;
    if (held) picture.loadFromData(QByteArray::fromStdString(held->Bytes));
    return picture;
}

// The tile of a component that has no size on the form, with a sign of what it does. Drawn in
// the palette's active colours: a widget not yet shown may answer with its disabled ones.
QPixmap NonVisualTile(std::string_view className, const QPalette& palette) {
    QPixmap tile(kNonVisualSize, kNonVisualSize);
    const QColor ink = palette.color(QPalette::Active, QPalette::ButtonText);
    tile.fill(palette.color(QPalette::Active, QPalette::Button));
    QPainter painter(&tile);
    painter.setPen(QPen(ink, 1));
    // An outline drawn with a pen one pixel wide reaches one pixel past the given width, so 27
    // puts it exactly on the last row and column of the 28 pixel tile.
    painter.drawRect(0, 0, kNonVisualSize - 1, kNonVisualSize - 1);
    // A 16 by 16 square, 6 in from each edge and centred on (14, 14). The clock's hands reach 6 up
    // and 4 right within its radius of 8; the menu's three lines fall at heights 8, 14 and 20.
    const QRectF inside(6, 6, kNonVisualSize - 12, kNonVisualSize - 12);
    if (className == "TTimer") {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ink, 1.5));
        painter.drawEllipse(inside);
        painter.drawLine(inside.center(), inside.center() - QPointF(0, 6));
        painter.drawLine(inside.center(), inside.center() + QPointF(4, 0));
    } else if (className == "TMainMenu") {
        for (int line = 0; line < 3; ++line) {
            const qreal y = inside.top() + 2 + line * 6;
            painter.drawLine(QPointF(inside.left(), y), QPointF(inside.right(), y));
        }
    } else {
        // The letter after the leading "T": "TOpenDialog" gives "O". A name without the "T" gives
        // its first letter, and a bare "T" gives none, as substr may start at the end.
        painter.drawText(inside, Qt::AlignCenter,
                         DecodeText(className.substr(className.starts_with('T') ? 1 : 0, 1)));
    }
    return tile;
}

// Lays out the children of holder whose Align says so, as the class library does: in their
// order, top and bottom ones across what is left, then left and right ones, then one filling
// the rest.
void ArrangeAligned(QWidget& holder, const ide::TDesignComponent& component) {
    // What is still free; each placed child but an alClient one cuts its strip off. In a 200 by
    // 100 holder an alTop child 20 high leaves 200 by 80, an alLeft child 50 wide then gets 50 by
    // 80, and an alClient child the remaining 150 by 80.
    QRect left = holder.contentsRect();
    for (const char* pass : {"alTop", "alBottom", "alLeft", "alRight", "alClient"}) {
        for (const auto& child : component.Children) {
            if (TShown(*child).Value("Align").Text != pass) continue;
            auto* widget =
                holder.findChild<QWidget*>(DecodeText(child->Name), Qt::FindDirectChildrenOnly);
            // A child without a widget directly in holder is passed over and takes no room.
            if (!widget) continue;
            QRect place = left;
            const std::string_view align = pass;
            if (align == "alTop") {
                place.setHeight(widget->height());
                // A QRect's bottom and right are the last pixels inside it, hence the 1 added or
                // taken at each cut: a strip from 0 to 19 leaves the rest starting at 20.
                left.setTop(place.bottom() + 1);
            } else if (align == "alBottom") {
                place.setTop(left.bottom() + 1 - widget->height());
                left.setBottom(place.top() - 1);
            } else if (align == "alLeft") {
                place.setWidth(widget->width());
                left.setLeft(place.right() + 1);
            } else if (align == "alRight") {
                place.setLeft(left.right() + 1 - widget->width());
                left.setRight(place.left() - 1);
            }
            // An alClient child gets the rest without cutting it down, so several of them lie over
            // one another.
            widget->setGeometry(place);
        }
    }
}

// Declared ahead because building a widget and adding children call each other, down to the depth
// of the component tree.
void AddChildren(QWidget& holder, const ide::TDesignComponent& component);

QWidget* NewPageControl(QWidget& parent, const TShown& shown) {
    auto* pages = new QTabWidget(&parent);
    const std::string active = shown.Value("ActivePage").Text;
    for (const auto& sheet : shown.Component().Children) {
        // Made without a parent: addTab hands the page to the tab widget, which owns it from then
        // on.
        auto* page = new QWidget;
        page->setObjectName(DecodeText(sheet->Name));
        const TShown sheetShown(*sheet);
        pages->addTab(page, sheetShown.Text("Caption"));
        ApplyLook(*page, sheetShown);
        AddChildren(*page, *sheet);
        // When ActivePage names none of the sheets, the first tab stays current, as Qt makes it
        // when it is added.
        if (classlib::SameText(sheet->Name, active)) pages->setCurrentWidget(page);
    }
    return pages;
}

// The widget of one component, its children inside it where it holds any.
QWidget* NewComponentWidget(QWidget& parent, const ide::TDesignComponent& component) {
    const TShown shown(component);
    const std::string& type = component.ClassName;
    const QString caption = shown.Text("Caption");
    QWidget* widget = nullptr;
    QWidget* holder = nullptr;  // where the children go
    // A class without a Width property has no size on the form. This comes before the class names
    // are looked at, and the same test near the end picks the tile's fixed size.
    if (!shown.Has("Width")) {
        auto* tile = new QLabel(&parent);
        tile->setPixmap(NonVisualTile(type, tile->palette()));
        tile->setToolTip(DecodeText(component.Name) + QStringLiteral(": ") + DecodeText(type));
        widget = tile;
    } else if (type == "TButton" || type == "TBitBtn" || type == "TSpeedButton") {
        widget = new QPushButton(caption, &parent);
    } else if (type == "TLabel") {
        auto* label = new QLabel(MarkedText(caption), &parent);
        // Set outright because MarkedText always escapes: left to guess, Qt could take "A &amp; B"
        // for plain text and show the escape itself.
        label->setTextFormat(Qt::RichText);
        label->setWordWrap(shown.Boolean("WordWrap"));
        widget = label;
    } else if (type == "TEdit" || type == "TMaskEdit") {
        auto* edit = new QLineEdit(shown.Text("Text"), &parent);
        edit->setReadOnly(true);
        widget = edit;
    } else if (type == "TComboBox") {
        auto* combo = new QComboBox(&parent);
        combo->setEditable(true);
        combo->addItems(shown.Lines("Items"));
        // Comes after the items, since adding the first item to an empty combo box also puts that
        // item in its edit. Being editable lets it show a text that is not among the items.
        combo->setEditText(shown.Text("Text"));
        widget = combo;
    } else if (type == "TMemo" || type == "TRichEdit") {
        auto* memo = new QPlainTextEdit(shown.Lines("Lines").join(u'\n'), &parent);
        memo->setReadOnly(true);
        widget = memo;
    } else if (type == "TListBox") {
        auto* list = new QListWidget(&parent);
        list->addItems(shown.Lines("Items"));
        widget = list;
    } else if (type == "TCheckBox") {
        auto* box = new QCheckBox(caption, &parent);
        box->setChecked(shown.Boolean("Checked"));
        widget = box;
    } else if (type == "TRadioButton") {
        auto* button = new QRadioButton(caption, &parent);
        button->setAutoExclusive(false);  // each shows what its own Checked says
        button->setChecked(shown.Boolean("Checked"));
        widget = button;
    } else if (type == "TGroupBox" || type == "TRadioGroup") {
        widget = holder = new QGroupBox(caption, &parent);
    } else if (type == "TPageControl") {
        // holder stays null: the children are already in the pages, and adding them below as well
        // would draw them twice.
        widget = NewPageControl(parent, shown);
    } else if (type == "TPanel") {
        auto* panel = new QFrame(&parent);
        panel->setFrameStyle(shown.Value("BevelOuter").Text == "bvNone"
                                 ? QFrame::NoFrame
                                 : QFrame::Panel | QFrame::Raised);
        // The caption's label has no object name, so ComponentAt climbs from it to the panel. It
        // is made before the children, which therefore lie over it, and the layout holds the label
        // alone, leaving them where their own bounds put them.
        auto* label = new QLabel(caption, panel);
        label->setAlignment(Qt::AlignCenter);
        auto* layout = new QVBoxLayout(panel);
        layout->addWidget(label);
        widget = holder = panel;
    } else if (type == "TImage") {
        auto* image = new QLabel(&parent);
        image->setPixmap(PictureOf(shown.Value("Picture")));
        image->setScaledContents(shown.Boolean("Stretch"));
        image->setAlignment(shown.Boolean("Center") ? Qt::AlignCenter
                                                    : Qt::AlignLeft | Qt::AlignTop);
        widget = image;
    } else {
        // A class the IDE installs without describing it: its name in a box.
        auto* box = new QLabel(DecodeText(component.Name), &parent);
        box->setFrameStyle(QFrame::Box | QFrame::Plain);
        box->setAlignment(Qt::AlignCenter);
        box->setToolTip(DecodeText(type));
        widget = box;
    }
    // The link back to the component: ComponentWidget, ComponentAt and ArrangeAligned all go by
    // this name, so it has to be the component's own.
    widget->setObjectName(DecodeText(component.Name));
    ApplyLook(*widget, shown);
    if (shown.Has("Width")) {
        widget->setGeometry(shown.Integer("Left"), shown.Integer("Top"), shown.Integer("Width"),
                            shown.Integer("Height"));
        // The stored size gives way to what the text needs in the font ApplyLook has just set, so
        // the look has to be applied before this. The top left corner stays.
        if (type == "TLabel" && shown.Boolean("AutoSize")) widget->adjustSize();
    } else {
        widget->setGeometry(shown.Integer("Left"), shown.Integer("Top"), kNonVisualSize,
                            kNonVisualSize);
    }
    // Only after the geometry is set, because ArrangeAligned measures the holder to share out its
    // room.
    if (holder) AddChildren(*holder, component);
    return widget;
}

// All children are made before any is arranged, since arranging looks up their widgets and reads
// their sizes. The widgets returned need no keeping: holder owns them as their Qt parent.
void AddChildren(QWidget& holder, const ide::TDesignComponent& component) {
    for (const auto& child : component.Children) NewComponentWidget(holder, *child);
    ArrangeAligned(holder, component);
}

// The events eventFilter keeps from what is drawn. Painting, resizing and showing are not among
// them, as the widgets still need those to appear.
bool IsInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
    }
}

// Where a place dragged to lands: on the designer's grid, unless Ctrl is held.
int Snapped(int value, Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::ControlModifier) return value;
    // Rounds to the nearest multiple of 8, halves away from zero: 11 becomes 8, 12 and 13 become
    // 16, and -5 becomes -8.
    return static_cast<int>(std::lround(value / double(kGrid))) * kGrid;
}

// The bounds a drag of handle by delta makes of bounds; handle -1 moves the whole.
QRect Dragged(QRect bounds, int handle, QPoint delta, Qt::KeyboardModifiers modifiers) {
    if (handle < 0) {
        // A move snaps the top left corner and leaves the size alone, so the far edges may lie off
        // the grid.
        bounds.moveTo(Snapped(bounds.x() + delta.x(), modifiers),
                      Snapped(bounds.y() + delta.y(), modifiers));
        return bounds;
    }
    // The handles go round from the top left corner: which edges each one moves.
    constexpr bool kLeft[] = {true, false, false, false, false, false, true, true};
    constexpr bool kTop[] = {true, true, true, false, false, false, false, false};
    constexpr bool kRight[] = {false, false, true, true, true, false, false, false};
    constexpr bool kBottom[] = {false, false, false, false, true, true, true, false};
    // From here handle is 0 to 7 and indexes the tables directly. The order must match the points
    // in PlaceHandles: 0 is the top left corner, 3 the middle of the right edge, 4 the bottom
    // right corner, 7 the middle of the left edge.
    const auto at = static_cast<std::size_t>(handle);
    // A dragged edge stops at the opposite one instead of crossing it, so a resize leaves at least
    // one pixel each way.
    if (kLeft[at])
        bounds.setLeft(std::min(Snapped(bounds.left() + delta.x(), modifiers), bounds.right()));
    if (kTop[at])
        bounds.setTop(std::min(Snapped(bounds.top() + delta.y(), modifiers), bounds.bottom()));
    // The edge that snaps is one past the last pixel. With left 16 and width 75, right is 90;
    // dragged by 3, the edge goes from 91 to 94, snaps to 96, and right becomes 95, a width of 80.
    if (kRight[at])
        bounds.setRight(
            std::max(Snapped(bounds.right() + 1 + delta.x(), modifiers) - 1, bounds.left()));
    if (kBottom[at])
        bounds.setBottom(
            std::max(Snapped(bounds.bottom() + 1 + delta.y(), modifiers) - 1, bounds.top()));
    return bounds;
}

// A component's place as its properties hold it, a non-visual one with no size.
void StoreBounds(const ide::TDesignForm& form, ide::TDesignComponent& component,
                 const QRect& bounds) {
    const ide::TClassDescription& description = form.DescriptionOf(component);
    // Only what changes is stored: a place the form file has stays in it.
    const auto store = [&](const char* name, int value) {
        // The value now comes from the described property, else from one stored without a
        // description, else it is 0. Left and Top can thus be stored for a class that describes
        // neither.
        const ide::TPropertyDescription* property = description.FindProperty(name);
        const TFormValue now = property                       ? component.Value(*property, name)
                               : component.FindProperty(name) ? component.FindProperty(name)->Value
                                                              : TFormValue::OfInteger(0);
        if (now == TFormValue::OfInteger(value)) return;
        component.Store(name, TFormValue::OfInteger(value),
                        property ? property->Default : TFormValue::OfInteger(0));
    };
    store("Left", bounds.x());
    store("Top", bounds.y());
    if (description.FindProperty("Width")) {
        store("Width", bounds.width());
        store("Height", bounds.height());
    }
}

}  // namespace

TFormView::TFormView(QWidget* parent) : QWidget(parent) {
    // A click gives the view the focus, without which the arrow and Delete keys would not reach
    // keyPressEvent.
    setFocusPolicy(Qt::ClickFocus);
    // The handles are made once and kept; Show spares them by their object name. They are children
    // of the view and not of the form's frame, so they can stand over its edges and are not freed
    // with it.
    for (QWidget*& handle : handles_) {
        handle = new QWidget(this);
        handle->setObjectName(QStringLiteral("handle"));
        handle->setFixedSize(kHandleSize, kHandleSize);
        handle->setAutoFillBackground(true);
        handle->setBackgroundRole(QPalette::Text);
        // Presses on a handle go to the same eventFilter as those on the drawn widgets, which
        // tells them apart by looking in handles_.
        handle->installEventFilter(this);
        handle->hide();
    }
}

void TFormView::Show(ide::TDesignForm* form) {
    // A drag under way ends here, since the widget it moves is about to go.
    drag_.reset();
    form_ = form ? form->weak_from_this() : std::weak_ptr<ide::TDesignForm>();
    // Taken off the view and freed once the event being handled is over: the view is drawn
    // again from inside a click on what it drew.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->objectName() == u"handle") continue;
        child->hide();
        // Unparenting at once also takes the old widgets out of findChild's reach; otherwise they
        // would answer to the same names as the new ones until they are deleted.
        child->setParent(nullptr);
        child->deleteLater();
    }
    if (!form) {
        // Without a form there is nothing to select, and PlaceHandles hides the handles.
        selected_.clear();
        PlaceHandles();
        resize(0, 0);
        return;
    }
    const TShown shown(*form->Root);
    // The form as a window: its caption on a title bar above its client area.
    auto* frame = new QFrame(this);
    // The frame bears the form's name, by which PlaceAt finds it; "caption" and "client" inside
    // are fixed names that ComponentAt takes for the form's root.
    frame->setObjectName(DecodeText(form->Name()));
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* title = new QLabel(shown.Text("Caption"), frame);
    title->setObjectName(QStringLiteral("caption"));
    title->setAutoFillBackground(true);
    title->setBackgroundRole(QPalette::Highlight);
    title->setForegroundRole(QPalette::HighlightedText);
    title->setContentsMargins(4, 2, 4, 2);
    auto* client = new QWidget(frame);
    client->setObjectName(QStringLiteral("client"));
    client->setAutoFillBackground(true);
    client->setBackgroundRole(QPalette::Window);
    ApplyLook(*client, shown);
    const int clientWidth = shown.Integer("ClientWidth");
    const int clientHeight = shown.Integer("ClientHeight");
    const int border = frame->frameWidth();
    title->setGeometry(border, border, clientWidth, title->sizeHint().height());
    // Sized before the children go in, as those with an Align are laid out in its contents. A
    // negative height counts as 0.
    client->setGeometry(border, border + title->height(), clientWidth, std::max(0, clientHeight));
    AddChildren(*client, *form->Root);
    frame->setGeometry(kMargin, kMargin, clientWidth + 2 * border,
                       title->height() + client->height() + 2 * border);
    // Nothing drawn is for use, what widgets are made of (a combo box's edit) included:
    // the view takes the clicks and keys, and only page controls' tabs turn as themselves.
    frame->installEventFilter(this);
    // Goes through all levels, and only once the children are in: a widget added after this would
    // take clicks and keys itself.
    for (QWidget* drawn : frame->findChildren<QWidget*>()) {
        drawn->setFocusPolicy(Qt::NoFocus);
        drawn->installEventFilter(this);
    }
    // Qt leaves a child made after its parent was shown hidden until it is shown itself.
    frame->show();
    // The margin counts on both sides: a frame of 400 by 300 makes a view of 424 by 324.
    const QSize whole = frame->size() + QSize(2 * kMargin, 2 * kMargin);
    setMinimumSize(whole);
    resize(whole);
    // The selection outlives a redraw because it is a name, not a widget; it is dropped when the
    // form no longer has that component, as after a paste is undone.
    if (!form->Find(EncodeUtf8(selected_))) selected_.clear();
    PlaceHandles();
}

void TFormView::Reveal(const QString& name) {
    const QWidget* component = ComponentWidget(name);
    if (!component) return;
    // Every tab widget in the view is tried, so that a component inside nested page controls has
    // each page around it turned to. A page is not its own ancestor, hence the separate test for
    // the page itself.
    for (QTabWidget* pages : findChildren<QTabWidget*>()) {
        for (int index = 0; index < pages->count(); ++index) {
            const QWidget* page = pages->widget(index);
            if (page == component || page->isAncestorOf(component)) pages->setCurrentIndex(index);
        }
    }
    // Turning a page changes what is visible, and with it whether the selection has handles.
    PlaceHandles();
}

// Does not call OnSelected, which eventFilter does for a click. The name is not checked: while no
// widget bears it, the handles are hidden.
void TFormView::Select(const QString& name) {
    selected_ = name;
    PlaceHandles();
}

QWidget* TFormView::ComponentWidget(const QString& name) const {
    // No selection is an empty name, and a null name given to findChild would match the first
    // widget it meets.
    if (name.isEmpty()) return nullptr;
    return findChild<QWidget*>(name);
}

std::shared_ptr<ide::TDesignComponent> TFormView::ComponentAt(QObject* watched) const {
    const std::shared_ptr<ide::TDesignForm> form = form_.lock();
    if (!form) return nullptr;
    // Climbs from the widget that got the event, since that is often a part without a component: a
    // combo box's edit, a list's viewport, a panel's caption. Names the form does not know are
    // passed by, and reaching the view gives null.
    for (QObject* at = watched; at && at != this; at = at->parent()) {
        const QString name = at->objectName();
        if (name == u"client" || name == u"caption") return form->Root;
        if (name.isEmpty()) continue;
        if (std::shared_ptr<ide::TDesignComponent> found = form->Find(EncodeUtf8(name))) {
            return found;
        }
    }
    return nullptr;
}

void TFormView::PlaceHandles() {
    const std::shared_ptr<ide::TDesignForm> form = form_.lock();
    const QWidget* shown = ComponentWidget(selected_);
    // isVisibleTo asks whether the widget would show if the view did: one on a page not turned to
    // gets no handles, while a view not yet on screen is still reckoned right. The form itself can
    // be selected but has no handles, which eventFilter takes to mean that it cannot be dragged.
    const bool visible = form && shown && shown->isVisibleTo(this) && form->Root &&
                         selected_ != DecodeText(form->Name());
    for (QWidget* handle : handles_) handle->setVisible(visible);
    if (!visible) return;
    // The widget may be nested several levels deep, while the handles are placed in the view's own
    // coordinates.
    const QRect around(shown->mapTo(this, QPoint(0, 0)), shown->size());
    const int half = kHandleSize / 2;
    const QPoint points[] = {around.topLeft(),     {around.center().x(), around.top()},
                             around.topRight(),    {around.right(), around.center().y()},
                             around.bottomRight(), {around.center().x(), around.bottom()},
                             around.bottomLeft(),  {around.left(), around.center().y()}};
    for (std::size_t i = 0; i < handles_.size(); ++i) {
        handles_[i]->move(points[i] - QPoint(half, half));
        // Raised each time, because a frame that Show makes after the handles would otherwise
        // cover them.
        handles_[i]->raise();
    }
}

// Moves, deletions, pastes and placements all reach the form through here, so each can be undone.
// Without a form or a history nothing happens. The change has run by the time this returns, so
// callers may let it fill their local variables.
void TFormView::Edit(const std::function<void(ide::TDesignForm&)>& change) {
    const std::shared_ptr<ide::TDesignForm> form = form_.lock();
    if (!form || !history_) return;
    history_->Change(*form, [&] { change(*form); });
    // Told after the event that made the change: the window draws the view anew.
    QTimer::singleShot(0, this, [this] {
        // The view is the timer's context, so the call is dropped if the view is destroyed first.
        // It also comes when the change left the form as it was and the history took no step.
        if (OnChanged) OnChanged();
    });
}

void TFormView::MoveSelected(const std::function<QRect(QRect)>& to) {
    const std::shared_ptr<ide::TDesignForm> form = form_.lock();
    const std::shared_ptr<ide::TDesignComponent> component =
        form ? form->Find(EncodeUtf8(selected_)) : nullptr;
    // The root is the form itself, which has no place among the components to be moved in.
    if (!component || component == form->Root) return;
    const TShown shown(*component);
    // Read from the properties, not the widget, whose size may come from alignment or from fitting
    // its text. StoreBounds leaves out the size of a class without a Width.
    const QRect from(shown.Integer("Left"), shown.Integer("Top"), shown.Integer("Width"),
                     shown.Integer("Height"));
    const QRect bounds = to(from);
    Edit([&](ide::TDesignForm& edited) { StoreBounds(edited, *component, bounds); });
}

void TFormView::DeleteSelected() {
    const std::shared_ptr<ide::TDesignForm> form = form_.lock();
    const std::shared_ptr<ide::TDesignComponent> component =
        form ? form->Find(EncodeUtf8(selected_)) : nullptr;
    if (!component || component == form->Root) return;
    Edit([&](ide::TDesignForm& edited) { edited.Delete(component); });
    // The old widget stays drawn until the view is shown anew; clearing the name takes the handles
    // off it at once.
    selected_.clear();
    PlaceHandles();
}

void TFormView::CopySelected() {
    const std::shared_ptr<ide::TDesignForm> form = form_.lock();
    if (!form || selected_.isEmpty() || selected_ == DecodeText(form->Name())) return;
    // The selected one's object in the form's text: names are the form's own, one each.
    const ide::TFormObject whole = ide::FormObjectOf(*form);
    // The pointers lead into whole, which therefore has to outlive the walk. The order of the walk
    // does not matter, as the first match is the only one.
    std::vector<const ide::TFormObject*> stack{&whole};
    while (!stack.empty()) {
        const ide::TFormObject* object = stack.back();
        stack.pop_back();
        if (DecodeText(object->Name) == selected_) {
            // Written as form text, which Paste reads back, with the children the object holds.
            QGuiApplication::clipboard()->setText(DecodeText(ide::WriteFormText(*object)));
            return;
        }
        for (const ide::TFormObject& child : object->Children) stack.push_back(&child);
    }
}

void TFormView::CutSelected() {
    // Copying comes first, since DeleteSelected clears the selection that CopySelected goes by.
    CopySelected();
    DeleteSelected();
}

void TFormView::Paste() {
    const std::shared_ptr<ide::TDesignForm> form = form_.lock();
    if (!form || !history_) return;
    ide::TFormObject object;
    try {
        // Read before Edit is entered, so that a clipboard without form text makes no step in the
        // history.
        object = ide::ReadFormText(EncodeUtf8(QGuiApplication::clipboard()->text()));
    } catch (const classlib::Exception&) {
        return;  // the clipboard holds no component
    }
    // The paste goes into the selected component, or beside it when its class holds no children:
    // with a button in a panel selected, into the panel. With nothing to go by, it goes into the
    // form.
    std::shared_ptr<ide::TDesignComponent> container = form->Find(EncodeUtf8(selected_));
    if (!container) container = form->Root;
    if (!form->DescriptionOf(*container).Container) container = container->Parent.lock();
    if (!container) container = form->Root;
    std::string made;
    Edit([&](ide::TDesignForm& edited) {
        made = ide::AddFormObject(edited, container, object)->Name;
    });
    // The widget is not drawn yet, so the handles come only when Show runs again; it keeps this
    // selection because the form already has the name.
    Select(DecodeText(made));
}

void TFormView::PlaceAt(QObject* watched, QPoint at) {
    const std::shared_ptr<ide::TDesignForm> form = form_.lock();
    std::shared_ptr<ide::TDesignComponent> container = ComponentAt(watched);
    if (!form || !container) return;
    // As in Paste, a click on a component that holds no children places the new one beside it, in
    // its parent.
    if (!form->DescriptionOf(*container).Container) container = container->Parent.lock();
    if (!container) container = form->Root;
    // The form's children are drawn in the client area, not in the frame that bears the form's
    // name, so their places count from the client's corner.
    QWidget* holder = container == form->Root
                          ? ComponentWidget(DecodeText(form->Name()))->findChild<QWidget*>("client")
                          : ComponentWidget(DecodeText(container->Name));
    auto* clicked = qobject_cast<QWidget*>(watched);
    if (!holder || !clicked) return;
    // The clicked widget may lie deep inside the holder or outside it, as the caption does, and
    // mapTo works only towards an ancestor. The point therefore goes by way of the window that
    // both are in.
    const QPoint place = holder->mapFrom(clicked->window(), clicked->mapTo(clicked->window(), at));
    const std::string className = EncodeUtf8(placing_);
    const ide::TClassDescription& description = ide::DescriptionOf(className);
    const auto* width = description.FindProperty("Width");
    const auto* height = description.FindProperty("Height");
    std::string made;
    // The place snaps even with Ctrl held, as no modifiers are passed. The size is the class's
    // default, or 0 for a class without one.
    Edit([&](ide::TDesignForm& edited) {
        made = edited
                   .Create(container, className, Snapped(place.x(), {}), Snapped(place.y(), {}),
                           width ? static_cast<int>(width->Default.Integer) : 0,
                           height ? static_cast<int>(height->Default.Integer) : 0)
                   ->Name;
    });
    // One choice places one component. A click that returned above leaves placing_ set, so the
    // next click can still place it.
    placing_.clear();
    Select(DecodeText(made));
    if (OnPlaced) OnPlaced(selected_);
}

bool TFormView::eventFilter(QObject* watched, QEvent* event) {
    if (!IsInput(event->type())) return false;
    // Passed on, so that a click on a tab turns the page without selecting anything.
    if (qobject_cast<QTabBar*>(watched)) return false;
    const auto* handle = std::find(handles_.begin(), handles_.end(), watched);
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    // Returning true keeps the event from the widget. Wheel, context menu and key events sent to a
    // drawn widget end here; keys sent to the view itself do not pass this filter.
    if (!mouse) return true;
    if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        // A press on a handle still starts a resize while a component waits to be placed.
        if (!placing_.isEmpty() && handle == handles_.end()) {
            PlaceAt(watched, mouse->position().toPoint());
            return true;
        }
        if (handle == handles_.end()) {
            const std::shared_ptr<ide::TDesignComponent> component = ComponentAt(watched);
            if (!component) return true;
            Select(DecodeText(component->Name));
            if (OnSelected) OnSelected(selected_);
        }
        // Tested after Select, which has just set the handles: when they are hidden, as for the
        // form itself, the press selects and starts no drag.
        if (QWidget* shown = ComponentWidget(selected_); shown && !handles_[0]->isHidden()) {
            // Handle -1 stands for the whole component. The start is kept in screen coordinates,
            // because the widget under the pointer moves during the drag and would shift its own.
            drag_ =
                TDrag{handle == handles_.end() ? -1 : static_cast<int>(handle - handles_.begin()),
                      mouse->globalPosition().toPoint(), shown->geometry(), false};
        }
        return true;
    }
    if (!drag_) return true;
    const QPoint delta = mouse->globalPosition().toPoint() - drag_->Start;
    // Reckoned from where the drag began, not from the last event, so that small steps add up:
    // from 16, a delta of 3 snaps back to 16 but one of 5 gives 24. Stepwise, moves of 3 would
    // each be snapped away.
    const QRect bounds = Dragged(drag_->From, drag_->Handle, delta, mouse->modifiers());
    if (event->type() == QEvent::MouseMove) {
        if (QWidget* shown = ComponentWidget(selected_)) {
            drag_->Moved = drag_->Moved || delta.manhattanLength() > 0;
            // Only the widget follows the pointer; the form is changed once, on release, so a drag
            // is one step to undo.
            shown->setGeometry(bounds);
            PlaceHandles();
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        const TDrag done = *drag_;
        drag_.reset();
        // A click without movement stores nothing; otherwise selecting a component at 13 would
        // snap it to 16. The widget's geometry counts from its parent, as Left and Top do, so it
        // replaces the stored bounds whole.
        if (done.Moved) MoveSelected([bounds](QRect) { return bounds; });
    }
    return true;
}

void TFormView::keyPressEvent(QKeyEvent* event) {
    // With Shift the arrows change the size, without it the place, one pixel a press and not bound
    // to the grid.
    const bool resize = event->modifiers() & Qt::ShiftModifier;
    QPoint by;
    switch (event->key()) {
        case Qt::Key_Left:
            by = {-1, 0};
            break;
        case Qt::Key_Right:
            by = {1, 0};
            break;
        case Qt::Key_Up:
            by = {0, -1};
            break;
        case Qt::Key_Down:
            by = {0, 1};
            break;
        case Qt::Key_Delete:
            DeleteSelected();
            return;
        default:
            // Other keys go on to QWidget, which lets the view's parents have them.
            QWidget::keyPressEvent(event);
            return;
    }
    // Each press is an edit of its own and so a step of its own to undo. The size stops at 0: a
    // width of 1 becomes 0 and then stays there.
    MoveSelected([by, resize](QRect bounds) {
        if (resize) {
            bounds.setSize(
                QSize(std::max(bounds.width() + by.x(), 0), std::max(bounds.height() + by.y(), 0)));
        } else {
            bounds.translate(by);
        }
        return bounds;
    });
}
