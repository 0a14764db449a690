// A form drawn as it would look: a frame with the form's caption, and each component as the Qt
// widget that shows it best, at its place and size, with its caption or text, its font, colours
// and picture, nested as placed; a component without a size (a timer, a menu) as a small tile.
// Read only: nothing drawn takes a click, a key or the focus, except the tabs of a page control,
// which turn its pages as in a designer.
#pragma once

#include <QWidget>

#include "platform/ide/model.h"

class TFormView : public QWidget {
  public:
    explicit TFormView(QWidget* parent = nullptr);

    // Draws form anew from what it holds now; null draws nothing.
    void Show(const ide::TDesignComponent* form);
    // Turns every page control's page to the one that holds the component of that name, so
    // that it is in sight.
    void Reveal(const QString& name);

    // The widget drawn for the component of that name, or null.
    QWidget* ComponentWidget(const QString& name) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
