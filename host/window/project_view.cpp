/*
 * Turns the IDE's model into tree items and display text. FillProjectTree discards the old items
 * and adds the project's modules, then the loose ones; AddModule and AddComponent go down through
 * header, form, properties and child components. NewItem stamps each item with its module's file
 * name and kind, and FindModuleView leads from such a file name back to the module.
 */
#include "host/window/project_view.h"

#include <QTreeWidget>

#include "platform/qttext/qt_text.h"

namespace {

QString Text(std::string_view bytes) {
    return DecodeText(bytes);
}

QString FileLabel(const std::string& fileName) {
    // Only the part after the last slash is shown: "/work/Unit1.cpp" becomes "Unit1.cpp", and a
    // name without a slash stays whole.
    const std::size_t slash = fileName.rfind('/');
    return Text(slash == std::string::npos ? fileName : fileName.substr(slash + 1));
}

QTreeWidgetItem* NewItem(QTreeWidgetItem* parent, const QString& text, const std::string& file,
                         TTreeItemKind kind) {
    auto* item = new QTreeWidgetItem(parent, {text});
    item->setData(0, kModuleFileRole, Text(file));
    item->setData(0, kItemKindRole, kind);
    return item;
}

void AddComponent(QTreeWidgetItem* parent, const ide::TDesignComponent& component,
                  const std::string& file) {
    QTreeWidgetItem* item =
        NewItem(parent, Text(component.Name) + QStringLiteral(": ") + Text(component.ClassName),
                file, tkComponent);
    item->setData(0, kComponentNameRole, Text(component.Name));
    // Properties come before child components. Each property's item carries the component's name
    // too, so selecting a property still tells which component it belongs to.
    for (const ide::TFormProperty& property : component.Properties) {
        NewItem(item,
                Text(property.Name) + QStringLiteral(" = ") + PropertyValueText(property.Value),
                file, tkProperty)
            ->setData(0, kComponentNameRole, Text(component.Name));
    }
    for (const auto& child : component.Children) AddComponent(item, *child, file);
}

void AddModule(QTreeWidgetItem* parent, const ide::TModule& module) {
    QTreeWidgetItem* item = NewItem(parent, FileLabel(module.FileName), module.FileName, tkModule);
    item->setToolTip(0, Text(module.FileName));
    if (module.Header) {
        // The item shows the header's name but keeps the module's file name, since FindModuleView
        // compares only module file names.
        NewItem(item, FileLabel(module.Header->FileName()), module.FileName, tkHeader);
    }
    if (module.Form) AddComponent(item, *module.Form->Root, module.FileName);
}

QString Quoted(std::string_view text) {
    // A quote inside the text is doubled, as in a Pascal string: it's becomes 'it''s', and empty
    // text becomes ''.
    return u'\'' + Text(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

}  // namespace

const ide::TModule* FindModuleView(const ide::TIde& ide, const std::string& fileName) {
    // Names are compared exactly, and the project's modules are tried before the loose ones. The
    // pointer returned is borrowed from the IDE's model, so it must not be kept past the module's
    // closing.
    if (const ide::TProject* project = ide.Project()) {
        if (project->Source->FileName == fileName) return project->Source.get();
        if (project->Options && project->Options->FileName == fileName) {
            return project->Options.get();
        }
        for (const auto& unit : project->Units) {
            if (unit->FileName == fileName) return unit.get();
        }
    }
    for (const auto& module : ide.LooseModules()) {
        if (module->FileName == fileName) return module.get();
    }
    return nullptr;
}

void FillProjectTree(QTreeWidget& tree, const ide::TIde& ide) {
    // This deletes all items, so no item pointer from before the call may be used after it.
    tree.clear();
    if (const ide::TProject* project = ide.Project()) {
        QTreeWidgetItem* top =
            NewItem(tree.invisibleRootItem(), QStringLiteral("Project ") + Text(project->Ident),
                    project->FileName, tkProject);
        top->setToolTip(0, Text(project->FileName));
        AddModule(top, *project->Source);
        if (project->Options) AddModule(top, *project->Options);
        for (const auto& unit : project->Units) AddModule(top, *unit);
    }
    for (const auto& module : ide.LooseModules()) {
        AddModule(tree.invisibleRootItem(), *module);
    }
    // The project is at depth 0 and its modules at depth 1, so their headers and root components
    // show while the properties stay folded. A loose module sits at depth 0, so its root component
    // is opened as well.
    tree.expandToDepth(1);
}

QString PropertyValueText(const ide::TFormValue& value) {
    using TKind = ide::TFormValue::TKind;
    switch (value.Kind) {
        case TKind::Integer:
            return QString::number(value.Integer);
        case TKind::Float:
        case TKind::Identifier:
            // Shown as the text stored; a float is not parsed and formatted again.
            return Text(value.Text);
        case TKind::String:
            return Quoted(value.Text);
        case TKind::Set: {
            QStringList elements;
            for (const std::string& element : value.Items) elements << Text(element);
            // Elements Left and Top give [Left, Top]; an empty set gives [].
            return u'[' + elements.join(QStringLiteral(", ")) + u']';
        }
        case TKind::StringList: {
            QStringList lines;
            for (const std::string& line : value.Items) lines << Quoted(line);
            return u'(' + lines.join(u' ') + u')';
        }
        case TKind::Binary:
            // Two upper-case hex digits for each byte: the bytes 10 and 255 give {0AFF}.
            return u'{' +
                   QString::fromLatin1(QByteArray::fromStdString(value.Text).toHex().toUpper()) +
                   u'}';
    }
    // Reached only by a kind outside the cases above, which shows as empty text.
    return {};
}
