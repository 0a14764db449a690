// A form drawn as it would look: a frame with the form's caption, and each component as the Qt
// widget that shows it best, at its position and size, with its caption or text, nested as
// placed. Read only: nothing drawn takes a click, a key or the focus.
#pragma once

#include <QWidget>

#include "platform/ide/model.h"

class TFormView : public QWidget {
  public:
    explicit TFormView(QWidget* parent = nullptr);

    // Draws form anew from what it holds now; null draws nothing.
    void Show(const ide::TDesignComponent* form);

    // The widget drawn for the component of that name, or null.
    QWidget* ComponentWidget(const QString& name) const;
};

// What a component's properties say of its place: Left, Top, Width and Height, with the sizes
// a component of its class has when they are not set.
QRect ComponentBounds(const ide::TDesignComponent& component);
