// A form in the designer, drawn as it would look: a frame with the form's caption, and each
// component as the Qt widget that shows it best, at its place and size, with its caption or
// text, its font, colours and picture, nested as placed; a component without a size (a timer,
// a menu) as a small tile. The drawn widgets take no input of their own, except the tabs of a
// page control, which turn its pages: a click selects a component, shown by grab handles; a
// drag moves it and a handle resizes it, on an 8-pixel grid unless Ctrl is held; the arrow keys
// move it by a pixel, with Shift they resize it; Delete deletes it. Each change is a step of
// the designer's history.
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "platform/ide/model.h"

class TDesignHistory;

class TFormView : public QWidget {
  public:
    explicit TFormView(QWidget* parent = nullptr);

    // Draws form anew from what it holds now; null draws nothing. The selection stays while
    // its component does.
    void Show(ide::TDesignForm* form);
    // Where the user's changes are kept; without one the form can be looked at, not changed.
    // history outlives the view.
    void SetHistory(TDesignHistory* history) { history_ = history; }
    // Turns every page control's page to the one that holds the component of that name, so
    // that it is in sight.
    void Reveal(const QString& name);
    // The next click on the form places a component of that class there, inside what was
    // clicked when that can hold others, named as a script's would be; empty places nothing.
    void Place(const QString& className) { placing_ = className; }
    // The component of that name is selected; empty selects none.
    void Select(const QString& name);
    const QString& Selected() const { return selected_; }
    // The selected component and what it holds, as form text on the clipboard; Cut also
    // deletes it. Paste adds the form text on the clipboard inside the selected component when
    // it can hold others, else beside it, a name the form has already given anew.
    void CopySelected();
    void CutSelected();
    void Paste();

    // The widget drawn for the component of that name, or null.
    QWidget* ComponentWidget(const QString& name) const;

    // Told the name of a component the user selects in the form.
    std::function<void(const QString& name)> OnSelected;
    // Told once a change the user made to the form is done and the event that made it is over.
    std::function<void()> OnChanged;
    // Told the name of a component the user placed.
    std::function<void(const QString& name)> OnPlaced;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    struct TDrag {
        int Handle;  // the grab handle dragged, or -1 for the component itself
        QPoint Start;
        QRect From;
        bool Moved;
    };
    std::shared_ptr<ide::TDesignComponent> ComponentAt(QObject* watched) const;
    void PlaceHandles();
    void Edit(const std::function<void(ide::TDesignForm&)>& change);
    void MoveSelected(const std::function<QRect(QRect)>& to);
    void PlaceAt(QObject* watched, QPoint at);
    void DeleteSelected();

    std::weak_ptr<ide::TDesignForm> form_;
    TDesignHistory* history_ = nullptr;
    QString selected_;
    QString placing_;
    std::array<QWidget*, 8> handles_{};
    std::optional<TDrag> drag_;
};
