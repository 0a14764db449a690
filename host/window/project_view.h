// What the IDE window shows of the IDE, read from its model and never changed: the open
// project's units and forms as a tree, each form's components nested as placed with their
// properties, and whether anything is unsaved.
#pragma once

#include <QString>
#include <string>

#include "platform/ide/ide.h"

class QTreeWidget;
class QTreeWidgetItem;

// Every item of the tree keeps, under these data roles, the full file name of the module it
// belongs to and what it shows (a TTreeItemKind); an item of a component or of one of its
// properties also the component's name.
inline constexpr int kModuleFileRole = 0x0100;  // Qt::UserRole
inline constexpr int kItemKindRole = 0x0101;
inline constexpr int kComponentNameRole = 0x0102;

enum TTreeItemKind { tkProject, tkModule, tkHeader, tkComponent, tkProperty };

// The module of that full file name among the project's and those open beside it, or null.
const ide::TModule* FindModuleView(const ide::TIde& ide, const std::string& fileName);

// Fills tree with the project (its source, its options file, its units, each unit's form with
// its properties and its components) and then the modules open beside it.
void FillProjectTree(QTreeWidget& tree, const ide::TIde& ide);

// A property's value as the property pane shows it.
QString PropertyValueText(const ide::TFormValue& value);
