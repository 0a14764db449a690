#include "host/window/form_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <optional>

#include "platform/qttext/qt_text.h"

namespace {

// The sizes components of a class start with when placed; a class not listed is drawn as a
// small labelled box, as non-visual components are.
struct TClassLook {
    std::string_view ClassName;
    int Width;
    int Height;
};
constexpr TClassLook kLooks[] = {
    {"TButton", 75, 25},        {"TBitBtn", 75, 25},     {"TSpeedButton", 25, 25},
    {"TLabel", 32, 13},         {"TEdit", 121, 21},      {"TMaskEdit", 121, 21},
    {"TMemo", 185, 89},         {"TRichEdit", 185, 89},  {"TCheckBox", 97, 17},
    {"TRadioButton", 113, 17},  {"TGroupBox", 185, 105}, {"TRadioGroup", 185, 105},
    {"TPanel", 185, 41},        {"TComboBox", 145, 21},  {"TListBox", 121, 97},
    {"TPageControl", 289, 193}, {"TTabSheet", 281, 165},
};
constexpr int kOtherSize = 28;
constexpr int kFormWidth = 544;
constexpr int kFormHeight = 375;
constexpr int kMargin = 12;  // around the form, as a desktop shows around a window

const TClassLook* LookOf(std::string_view className) {
    for (const TClassLook& look : kLooks) {
        if (look.ClassName == className) return &look;
    }
    return nullptr;
}

std::optional<int> IntegerProperty(const ide::TDesignComponent& component, std::string_view name) {
    const ide::TFormProperty* property = component.FindProperty(name);
    if (!property || property->Value.Kind != ide::TFormValue::TKind::Integer) return std::nullopt;
    return int(property->Value.Integer);
}

QString TextProperty(const ide::TDesignComponent& component, std::string_view name) {
    const ide::TFormProperty* property = component.FindProperty(name);
    if (!property) return {};
    if (property->Value.Kind == ide::TFormValue::TKind::StringList) {
        QStringList lines;
        for (const std::string& line : property->Value.Items) lines << DecodeText(line);
        return lines.join(u'\n');
    }
    return DecodeText(property->Value.Text);
}

bool Checked(const ide::TDesignComponent& component) {
    const ide::TFormProperty* property = component.FindProperty("Checked");
    return property && property->Value.Text == "True";
}

// Nothing drawn is for use: the designer's form is a picture of the form.
void MakeInert(QWidget& widget) {
    widget.setAttribute(Qt::WA_TransparentForMouseEvents);
    widget.setFocusPolicy(Qt::NoFocus);
}

// A caption not set is empty, as the form file has it.
QString Caption(const ide::TDesignComponent& component) {
    const ide::TFormProperty* property = component.FindProperty("Caption");
    return property ? DecodeText(property->Value.Text) : QString();
}

// A label shows "&" as the mark of the letter after it, and "&&" as one "&".
QString LabelText(const QString& caption) {
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
        text += caption[i];
    }
    return text;
}

QString Identifier(const ide::TDesignComponent& component, std::string_view name) {
    const ide::TFormProperty* property = component.FindProperty(name);
    return property ? DecodeText(property->Value.Text) : QString();
}

// Lays out the children of holder whose Align says so, as the class library does: in their
// order, top and bottom ones across what is left, then left and right ones, then one filling
// the rest.
void ArrangeAligned(QWidget& holder, const ide::TDesignComponent& component) {
    QRect left = holder.contentsRect();
    for (const char* pass : {"alTop", "alBottom", "alLeft", "alRight", "alClient"}) {
        for (const auto& child : component.Children) {
            if (Identifier(*child, "Align") != QLatin1String(pass)) continue;
            auto* widget =
                holder.findChild<QWidget*>(DecodeText(child->Name), Qt::FindDirectChildrenOnly);
            if (!widget) continue;
            QRect place = left;
            const QString align = QLatin1String(pass);
            if (align == u"alTop") {
                place.setHeight(widget->height());
                left.setTop(place.bottom() + 1);
            } else if (align == u"alBottom") {
                place.setTop(left.bottom() + 1 - widget->height());
                left.setBottom(place.top() - 1);
            } else if (align == u"alLeft") {
                place.setWidth(widget->width());
                left.setLeft(place.right() + 1);
            } else if (align == u"alRight") {
                place.setLeft(left.right() + 1 - widget->width());
                left.setRight(place.left() - 1);
            }
            widget->setGeometry(place);
        }
    }
}

void AddComponent(QWidget& parent, const ide::TDesignComponent& component);

// The widget of one component, its children inside it where it holds any.
QWidget* NewComponentWidget(QWidget& parent, const ide::TDesignComponent& component) {
    const std::string& type = component.ClassName;
    QWidget* widget = nullptr;
    QWidget* holder = nullptr;  // where the children go
    if (type == "TButton" || type == "TBitBtn" || type == "TSpeedButton") {
        widget = new QPushButton(Caption(component), &parent);
    } else if (type == "TLabel") {
        widget = new QLabel(LabelText(Caption(component)), &parent);
    } else if (type == "TEdit" || type == "TMaskEdit" || type == "TComboBox") {
        const QString text = TextProperty(component, "Text");
        if (type == "TComboBox") {
            auto* combo = new QComboBox(&parent);
            combo->setEditable(true);
            combo->setEditText(text);
            widget = combo;
        } else {
            auto* edit = new QLineEdit(text, &parent);
            edit->setReadOnly(true);
            widget = edit;
        }
    } else if (type == "TMemo" || type == "TRichEdit") {
        auto* memo = new QPlainTextEdit(TextProperty(component, "Lines"), &parent);
        memo->setReadOnly(true);
        widget = memo;
    } else if (type == "TListBox") {
        auto* list = new QListWidget(&parent);
        const QString items = TextProperty(component, "Items");
        if (!items.isEmpty()) list->addItems(items.split(u'\n'));
        widget = list;
    } else if (type == "TCheckBox") {
        auto* box = new QCheckBox(Caption(component), &parent);
        box->setChecked(Checked(component));
        widget = box;
    } else if (type == "TRadioButton") {
        auto* button = new QRadioButton(Caption(component), &parent);
        button->setChecked(Checked(component));
        widget = button;
    } else if (type == "TGroupBox" || type == "TRadioGroup") {
        widget = holder = new QGroupBox(Caption(component), &parent);
    } else if (type == "TPageControl") {
        auto* pages = new QTabWidget(&parent);
        for (const auto& child : component.Children) {
            auto* page = new QWidget;
            page->setObjectName(DecodeText(child->Name));
            MakeInert(*page);
            for (const auto& grandChild : child->Children) AddComponent(*page, *grandChild);
            pages->addTab(page, Caption(*child));
            ArrangeAligned(*page, *child);
        }
        widget = pages;
    } else if (type == "TPanel") {
        auto* panel = new QFrame(&parent);
        panel->setFrameStyle(Identifier(component, "BevelOuter") == u"bvNone"
                                 ? QFrame::NoFrame
                                 : QFrame::Panel | QFrame::Raised);
        auto* caption = new QLabel(Caption(component), panel);
        caption->setAlignment(Qt::AlignCenter);
        auto* layout = new QVBoxLayout(panel);
        layout->addWidget(caption);
        widget = holder = panel;
    } else {
        auto* box = new QLabel(DecodeText(component.Name), &parent);
        box->setFrameStyle(QFrame::Box | QFrame::Plain);
        box->setAlignment(Qt::AlignCenter);
        box->setToolTip(DecodeText(component.ClassName));
        widget = box;
    }
    widget->setObjectName(DecodeText(component.Name));
    MakeInert(*widget);
    widget->setGeometry(ComponentBounds(component));
    // A label sizes itself to its caption unless told otherwise.
    if (type == "TLabel" && !component.FindProperty("Width")) widget->adjustSize();
    if (holder) {
        for (const auto& child : component.Children) AddComponent(*holder, *child);
        ArrangeAligned(*holder, component);
    }
    return widget;
}

void AddComponent(QWidget& parent, const ide::TDesignComponent& component) {
    NewComponentWidget(parent, component);
}

}  // namespace

QRect ComponentBounds(const ide::TDesignComponent& component) {
    const TClassLook* look = LookOf(component.ClassName);
    const int width = look ? look->Width : kOtherSize;
    const int height = look ? look->Height : kOtherSize;
    return QRect(IntegerProperty(component, "Left").value_or(0),
                 IntegerProperty(component, "Top").value_or(0),
                 IntegerProperty(component, "Width").value_or(width),
                 IntegerProperty(component, "Height").value_or(height));
}

TFormView::TFormView(QWidget* parent) : QWidget(parent) {}

void TFormView::Show(const ide::TDesignComponent* form) {
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        delete child;
    }
    if (!form) {
        resize(0, 0);
        return;
    }
    // The form as a window: its caption on a title bar above its client area.
    auto* frame = new QFrame(this);
    frame->setObjectName(DecodeText(form->Name));
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    MakeInert(*frame);
    auto* title = new QLabel(Caption(*form), frame);
    title->setObjectName(QStringLiteral("caption"));
    title->setAutoFillBackground(true);
    title->setBackgroundRole(QPalette::Highlight);
    title->setForegroundRole(QPalette::HighlightedText);
    title->setContentsMargins(4, 2, 4, 2);
    auto* client = new QWidget(frame);
    client->setObjectName(QStringLiteral("client"));
    client->setAutoFillBackground(true);
    client->setBackgroundRole(QPalette::Window);
    MakeInert(*client);
    const int clientWidth = IntegerProperty(*form, "ClientWidth")
                                .value_or(IntegerProperty(*form, "Width").value_or(kFormWidth));
    const int clientHeight = IntegerProperty(*form, "ClientHeight")
                                 .value_or(IntegerProperty(*form, "Height").value_or(kFormHeight) -
                                           title->sizeHint().height());
    const int border = frame->frameWidth();
    title->setGeometry(border, border, clientWidth, title->sizeHint().height());
    client->setGeometry(border, border + title->height(), clientWidth, std::max(0, clientHeight));
    for (const auto& component : form->Children) AddComponent(*client, *component);
    ArrangeAligned(*client, *form);
    // The parts widgets are made of (a combo box's edit, a page control's tabs) too.
    for (QWidget* part : frame->findChildren<QWidget*>()) MakeInert(*part);
    frame->setGeometry(kMargin, kMargin, clientWidth + 2 * border,
                       title->height() + client->height() + 2 * border);
    frame->show();
    const QSize whole = frame->size() + QSize(2 * kMargin, 2 * kMargin);
    setMinimumSize(whole);
    resize(whole);
}

QWidget* TFormView::ComponentWidget(const QString& name) const {
    return findChild<QWidget*>(name);
}
