// The property pane: the properties and events of the component selected in the designer,
// in the order its class lists them, read and written through the same property editors a
// script's property lines use, so that a value is parsed, refused and stored as there.
// Enumerations, booleans, colours and references offer their values in a list; a class (Font)
// and a set open to what they hold; a double click on a string list edits its lines in a dialog,
// one on a colour picks it in a colour dialog, one on a picture loads it from a file, and one
// on an event with no handler names one and writes it into the unit.
#pragma once

#include <QTreeWidget>
#include <functional>
#include <memory>
#include <string>

#include "platform/ide/design_intf.h"
#include "platform/ide/model.h"

class TDesignHistory;
class TWindowPrompts;

class TPropertyPane : public QTreeWidget {
  public:
    // history and prompts outlive the property pane.
    TPropertyPane(TDesignHistory& history, TWindowPrompts& prompts, QWidget* parent = nullptr);

    // Shows the properties of the component of that name on form, through designer; a form
    // that is null, or a name it does not hold, shows nothing.
    void Show(ide::TDesignForm* form, ide::TFormDesigner* designer, const std::string& name);

    // Told once a value the user gave is stored and the edit that gave it is over.
    std::function<void()> OnChanged;
    // Told the name of a handler an event was given, to show it in the unit.
    std::function<void(const std::string& handler)> OnHandler;

    // The item of the property at that dotted path, or null.
    QTreeWidgetItem* Item(const QString& path) const;
    // Gives the property at that dotted path text as its value, as a user's edit does; false,
    // after showing the editor's message, when the editor refuses it.
    bool SetValue(const QString& path, const QString& text);

  private:
    // An item under parent for editor's property at path, and items for what it holds.
    void Fill(QTreeWidgetItem* parent, ide::TPropertyEditor& editor, const std::string& path,
              const ide::TDesignForm& form, const ide::TClassDescription& description);
    void Edited(QTreeWidgetItem* item, int column);
    void DoubleClicked(QTreeWidgetItem* item, int column);
    void Told();
    // The picture of an image from file, as a user loads one.
    void LoadPicture(const QString& file);

    TDesignHistory& history_;
    TWindowPrompts& prompts_;
    std::weak_ptr<ide::TDesignForm> form_;
    ide::TFormDesigner* designer_ = nullptr;
    std::string name_;
    bool filling_ = false;
};
