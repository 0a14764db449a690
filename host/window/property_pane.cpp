/*
 * Shows one component's properties as a two-column tree and writes edits back to the form. Show
 * notes the form, designer and component name, then has Fill build the rows from the property
 * editors. Each row keeps its dotted path, by which SetValue finds the editor again when a value
 * is typed or chosen in a prompt; pictures bypass the editors and are stored by LoadPicture. Both
 * ways of writing run inside history_.Change and end in Told, which calls OnChanged from the event
 * loop so that its receiver can fill the pane again.
 */
#include "host/window/property_pane.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTimer>
#include <vector>

#include "host/window/design_history.h"
#include "host/window/window_prompts.h"
#include "platform/classlib/colors.h"
#include "platform/classlib/exceptions.h"
#include "platform/classlib/graphics.h"
#include "platform/ide/picture_data.h"
#include "platform/qttext/qt_text.h"

namespace {

constexpr int kPathRole = Qt::UserRole;         // the property's dotted path
constexpr int kChoicesRole = Qt::UserRole + 1;  // the values offered in a list
constexpr int kKindRole = Qt::UserRole + 2;     // an ide::TPropertyKind, or -1 for a set's element

// "Font.Size" gives Font and Size. A path without a dot gives one name, and so does an empty path,
// so the result has at least one element and names[0] can be read.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> names;
    std::size_t from = 0;
    for (std::size_t dot; (dot = path.find('.', from)) != std::string::npos; from = dot + 1) {
        names.push_back(path.substr(from, dot - from));
    }
    names.push_back(path.substr(from));
    return names;
}

// A value column that offers a list where the property has one, and nothing to edit in the
// names' column.
class TValueDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // Item flags cover the whole row, so an editable row would let its name be edited too if
        // this did not refuse.
        if (index.column() != 1) return nullptr;
        const QStringList choices = index.data(kChoicesRole).toStringList();
        if (choices.isEmpty()) return QStyledItemDelegate::createEditor(parent, option, index);
        auto* list = new QComboBox(parent);
        // Text outside the list can still be typed; whether it is accepted is up to the property
        // editor in SetValue.
        list->setEditable(true);
        list->addItems(choices);
        return list;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* list = qobject_cast<QComboBox*>(editor)) {
            // Because the box is editable, a current value that is not among the choices is shown
            // as well.
            list->setCurrentText(index.data(Qt::EditRole).toString());
        } else {
            QStyledItemDelegate::setEditorData(editor, index);
        }
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        if (auto* list = qobject_cast<QComboBox*>(editor)) {
            // Changing the model raises itemChanged, which brings the text to Edited and on to
            // SetValue.
            model->setData(index, list->currentText());
        } else {
            QStyledItemDelegate::setModelData(editor, model, index);
        }
    }
};

// Calls found with the editor of the property at path among component's, if there is one.
void WithEditor(const std::shared_ptr<ide::TDesignComponent>& component,
                ide::TFormDesigner* designer, const std::string& path,
                const std::function<void(ide::TPropertyEditor&)>& found) {
    const std::vector<std::string> names = Split(path);
    std::function<void(ide::TPropertyEditor&, std::size_t)> walk = [&](ide::TPropertyEditor& editor,
                                                                       std::size_t depth) {
        // A branch is dropped at the first name that differs. For "Font.Size", Font matches at
        // depth 0 and its sub-properties are walked at depth 1, where Size is the last name and
        // found is called. When nothing matches, found is not called at all.
        if (editor.GetName() != names[depth]) return;
        if (depth + 1 == names.size()) {
            found(editor);
            return;
        }
        editor.GetProperties([&](ide::TPropertyEditor& sub) { walk(sub, depth + 1); });
    };
    // The property editors work on a list of components; here it holds just the one.
    ide::TComponentList list;
    list.Add(component);
    ide::GetComponentProperties(list, ide::tkAny, designer,
                                [&](ide::TPropertyEditor& editor) { walk(editor, 0); });
}

}  // namespace

TPropertyPane::TPropertyPane(TDesignHistory& history, TWindowPrompts& prompts, QWidget* parent)
    : QTreeWidget(parent), history_(history), prompts_(prompts) {
    setObjectName(QStringLiteral("Properties"));
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setItemDelegate(new TValueDelegate(this));
    // Double clicks are left out of the triggers because DoubleClicked decides between a prompt, a
    // new handler and editing in place.
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    connect(this, &QTreeWidget::itemChanged, this, &TPropertyPane::Edited);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &TPropertyPane::DoubleClicked);
}

void TPropertyPane::Show(ide::TDesignForm* form, ide::TFormDesigner* designer,
                         const std::string& name) {
    // Filling the rows raises itemChanged too; without this flag Edited would write each value
    // straight back to the component.
    filling_ = true;
    clear();
    // The pane does not keep the form alive; later edits lock this pointer and do nothing once the
    // form is gone. The designer is a plain pointer and has to stay valid while the form is shown.
    form_ = form ? form->weak_from_this() : std::weak_ptr<ide::TDesignForm>();
    designer_ = designer;
    name_ = name;
    const std::shared_ptr<ide::TDesignComponent> component = form ? form->Find(name) : nullptr;
    // Without a form, a designer or a component of that name, the pane stays empty.
    if (component && designer) {
        ide::TComponentList list;
        list.Add(component);
        const ide::TClassDescription& description = form->DescriptionOf(*component);
        ide::GetComponentProperties(list, ide::tkAny, designer, [&](ide::TPropertyEditor& e) {
            Fill(invisibleRootItem(), e, e.GetName(), *form, description);
        });
    }
    filling_ = false;
}

void TPropertyPane::Fill(QTreeWidgetItem* parent, ide::TPropertyEditor& editor,
                         const std::string& path, const ide::TDesignForm& form,
                         const ide::TClassDescription& description) {
    auto* item =
        new QTreeWidgetItem(parent, {DecodeText(editor.GetName()), DecodeText(editor.GetValue())});
    item->setData(0, kPathRole, DecodeText(path));
    // Looked up by the full dotted path. An element of a set has no description of its own, so it
    // gets kind -1 and the choices False and True.
    const ide::TPropertyDescription* described = description.FindProperty(path);
    const int kind = described ? static_cast<int>(described->Kind) : -1;
    item->setData(0, kKindRole, kind);
    QStringList choices;
    if (!described || described->Kind == ide::TPropertyKind::Boolean) {
        choices = {QStringLiteral("False"), QStringLiteral("True")};
    } else if (described->Kind == ide::TPropertyKind::Enumeration) {
        for (const std::string& element : described->Elements) choices << DecodeText(element);
    } else if (described->Kind == ide::TPropertyKind::Color) {
        for (const classlib::TColorName& color : classlib::kColorNames) {
            choices << QStringLiteral("cl") + DecodeText(color.Name);
        }
    } else if (described->Kind == ide::TPropertyKind::Component) {
        // The empty entry lets the reference be cleared.
        choices << QString();
        for (const auto& other : form.Owned()) choices << DecodeText(other->Name);
    }
    item->setData(1, kChoicesRole, choices);
    // These kinds have no one-line value to type: a class is changed through its sub-properties,
    // strings and pictures through the prompts that DoubleClicked opens.
    const bool whole = described && (described->Kind == ide::TPropertyKind::Class ||
                                     described->Kind == ide::TPropertyKind::Strings ||
                                     described->Kind == ide::TPropertyKind::Picture);
    if (!whole) item->setFlags(item->flags() | Qt::ItemIsEditable);
    editor.GetProperties([&](ide::TPropertyEditor& sub) {
        // The path grows by one name at each level, so Size below Font gets "Font.Size", the form
        // that Split takes apart again.
        Fill(item, sub, path + "." + sub.GetName(), form, description);
    });
}

QTreeWidgetItem* TPropertyPane::Item(const QString& path) const {
    // The iterator accepts only a non-const tree; nothing is changed through it.
    for (QTreeWidgetItemIterator at(const_cast<TPropertyPane*>(this)); *at; ++at) {
        if ((*at)->data(0, kPathRole).toString() == path) return *at;
    }
    return nullptr;
}

bool TPropertyPane::SetValue(const QString& path, const QString& text) {
    // Locking holds the form for the whole edit. The component is found by name each time, so one
    // that was removed or renamed since Show makes this return false.
    const std::shared_ptr<ide::TDesignForm> form = form_.lock();
    const std::shared_ptr<ide::TDesignComponent> component = form ? form->Find(name_) : nullptr;
    if (!component) return false;
    bool stored = false;
    try {
        WithEditor(component, designer_, EncodeUtf8(path), [&](ide::TPropertyEditor& editor) {
            // An exception from the editor leaves through Change and skips the next line, so
            // stored is true only for a value that was accepted. It also stays false when no
            // editor has this path.
            history_.Change(*form, [&] { editor.SetValue(EncodeUtf8(text)); });
            stored = true;
        });
    } catch (const classlib::Exception& e) {
        prompts_.ShowError(this, DecodeText(e.Message()));
    }
    // Drawn again either way: a refused value shows the one kept.
    Told();
    return stored;
}

void TPropertyPane::Edited(QTreeWidgetItem* item, int column) {
    // Only text the user changed in the value column counts; rows being filled and the name column
    // are ignored.
    if (filling_ || column != 1) return;
    SetValue(item->data(0, kPathRole).toString(), item->text(1));
}

void TPropertyPane::DoubleClicked(QTreeWidgetItem* item, int column) {
    const QString path = item->data(0, kPathRole).toString();
    const int kind = item->data(0, kKindRole).toInt();
    // Only an event without a handler gets a new name. One that already has a handler falls
    // through to the last branch, where its name can be edited in place.
    if (kind == static_cast<int>(ide::TPropertyKind::Event) && item->text(1).isEmpty()) {
        // Named as designers name handlers: the component, then the event without its "On".
        const QString handler = DecodeText(name_) + item->text(0).mid(2);
        // For OnClick of Button1 the handler is Button1Click. OnHandler is called only once the
        // name was stored, so a refused name leads nowhere.
        if (SetValue(path, handler) && OnHandler) OnHandler(EncodeUtf8(handler));
    } else if (kind == static_cast<int>(ide::TPropertyKind::Strings)) {
        const std::shared_ptr<ide::TDesignForm> form = form_.lock();
        const auto component = form ? form->Find(name_) : nullptr;
        if (!component) return;
        const auto* described = form->DescriptionOf(*component).FindProperty(EncodeUtf8(path));
        QStringList lines;
        for (const std::string& line : component->Value(*described, EncodeUtf8(path)).Items) {
            lines << DecodeText(line);
        }
        // No value means the prompt was cancelled and the strings stay as they are; an emptied
        // text is still a value and is stored.
        const std::optional<QString> edited =
            prompts_.EditLines(this, item->text(0), lines.join(u'\n'));
        // Lines reach the editor as a script line gives them.
        if (edited) SetValue(path, QString(*edited).replace(u'\n', QStringLiteral("\\n")));
    } else if (kind == static_cast<int>(ide::TPropertyKind::Picture)) {
        if (const std::optional<QString> file = prompts_.ChoosePicture(this)) LoadPicture(*file);
    } else if (kind == static_cast<int>(ide::TPropertyKind::Color)) {
        const std::optional<QColor> chosen = prompts_.ChooseColor(this, QColor());
        // As a colour property stores a number: blue, green, red from the highest byte down.
        if (chosen) {
            // Red 255, green 128 and blue 0 give 0 + 32768 + 255, stored as the decimal text
            // 33023.
            SetValue(path,
                     QString::number(chosen->blue() << 16 | chosen->green() << 8 | chosen->red()));
        }
    } else if (column == 1 && (item->flags() & Qt::ItemIsEditable)) {
        // Opened by hand, as double clicks are no edit trigger. Rows without the editable flag and
        // clicks on the name do nothing.
        editItem(item, 1);
    }
}

void TPropertyPane::LoadPicture(const QString& file) {
    const std::shared_ptr<ide::TDesignForm> form = form_.lock();
    const std::shared_ptr<ide::TDesignComponent> component = form ? form->Find(name_) : nullptr;
    if (!component) return;
    // An icon, or else a bitmap, as --Icon and --Bitmap load them, kept on the image itself.
    std::string picture;
    // Failing to load as an icon is not reported, since the file may still be a bitmap; only when
    // that fails too is the error shown, and the component is left untouched.
    try {
        classlib::TIcon icon;
        icon.LoadFromFile(EncodeUtf8(file));
        picture = ide::PictureData(icon);
    } catch (const classlib::Exception&) {
        try {
            classlib::TBitmap bitmap;
            bitmap.LoadFromFile(EncodeUtf8(file));
            picture = ide::PictureData(bitmap);
        } catch (const classlib::Exception& e) {
            prompts_.ShowError(this, DecodeText(e.Message()));
            return;
        }
    }
    // The change starts only once the picture's bytes are ready, so an unreadable file never
    // reaches the history.
    history_.Change(*form, [&] {
        component->Store("Picture.Data", ide::TFormValue::OfBinary(picture),
                         ide::TFormValue::OfBinary(""));
    });
    Told();
}

void TPropertyPane::Told() {
    // Delayed until control is back in the event loop: a receiver that calls Show clears the tree,
    // which would delete the item whose edit or double click is still being handled. With this as
    // the context, the call is dropped if the pane is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (OnChanged) OnChanged();
    });
}
