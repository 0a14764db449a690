// Placing a top-level window by its outer bounds: the frame that the desktop draws around the
// window included, as the settings keep them and as a window is centred by them.
#pragma once

#include <QList>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>
#include <functional>

class QWidget;
class TEditorUi;

// The bounds left, top, width, height moved and sized so that every edge lies on one screen of
// screens (available areas, the primary first), and made at least minimum large. The screen is
// the one that shows the most of the bounds, the primary when none shows any. On a screen
// smaller than minimum the top left corner stays on it. No screen: the bounds are only made
// minimum large.
QRect FitOnScreens(int left, int top, int width, int height, const QSize& minimum,
                   const QList<QRect>& screens);

// The available areas of the screens, the primary first.
QList<QRect> AvailableScreens();

// Keeps a window at the outer bounds it is asked for. Some desktops tell the frame only once the
// window is on screen, and then send no move or resize as long as the inside stays put; so the
// window is placed again at the first event that finds it on screen with its frame known, and
// after that it is the user's to move.
class TWindowPlacement : public QObject {
  public:
    // The outer bounds wanted, given the frame's widths (null while unknown, or without frame).
    using TWantedBounds = std::function<QRect(const QMargins& frame)>;

    // window and ui must outlive the placement.
    TWindowPlacement(QWidget& window, TEditorUi& ui);

    // Places the window now, and again once its frame is known.
    void Place(TWantedBounds wanted);
    // The window's bounds with its frame, as far as the desktop has told it.
    QRect OuterBounds() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Fit();

    QWidget& window_;
    TEditorUi& ui_;
    TWantedBounds wanted_;  // empty once the window stands where it was wanted, frame and all
};
