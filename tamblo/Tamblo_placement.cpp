#include "tamblo/Tamblo_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "tamblo/Tamblo_ui.h"

namespace {

// How much of the stretch [start, start + length) lies in [roomStart, roomStart + roomLength).
// In 64 bits: stored bounds may reach to the ends of the 32-bit range.
long long Overlap(long long start, long long length, long long roomStart, long long roomLength) {
    return std::max(0LL,
                    std::min(start + length, roomStart + roomLength) - std::max(start, roomStart));
}

// start moved so that [start, start + length) lies in the room, or begins where it begins when
// it is longer.
long long IntoRoom(long long start, long long length, long long roomStart, long long roomLength) {
    return std::max(roomStart, std::min(start, roomStart + roomLength - length));
}

}  // namespace

QRect FitOnScreens(int left, int top, int width, int height, const QSize& minimum,
                   const QList<QRect>& screens) {
    const long long minWidth = std::max(1, minimum.width());
    const long long minHeight = std::max(1, minimum.height());
    long long w = std::max<long long>(width, minWidth);
    long long h = std::max<long long>(height, minHeight);
    if (screens.isEmpty()) return QRect(left, top, int(w), int(h));

    const QRect* room = &screens.first();
    long long mostShown = 0;
    for (const QRect& screen : screens) {
        const long long shown = Overlap(left, w, screen.left(), screen.width()) *
                                Overlap(top, h, screen.top(), screen.height());
        if (shown > mostShown) {
            mostShown = shown;
            room = &screen;
        }
    }
    w = std::max(std::min<long long>(w, room->width()), minWidth);
    h = std::max(std::min<long long>(h, room->height()), minHeight);
    return QRect(int(IntoRoom(left, w, room->left(), room->width())),
                 int(IntoRoom(top, h, room->top(), room->height())), int(w), int(h));
}

QList<QRect> AvailableScreens() {
    QList<QRect> areas;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) areas << primary->availableGeometry();
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != primary) areas << screen->availableGeometry();
    return areas;
}

TWindowPlacement::TWindowPlacement(QWidget& window, TEditorUi& ui) : window_(window), ui_(ui) {
    window_.installEventFilter(this);
}

void TWindowPlacement::Place(TWantedBounds wanted) {
    wanted_ = std::move(wanted);
    Fit();
}

QRect TWindowPlacement::OuterBounds() const {
    return window_.geometry().marginsAdded(ui_.FrameMargins(window_));
}

void TWindowPlacement::Fit() {
    const QMargins frame = ui_.FrameMargins(window_);
    const QRect outer = wanted_(frame);
    if (!frame.isNull()) wanted_ = nullptr;  // before the move, whose events come back here
    window_.setGeometry(outer.marginsRemoved(frame));
    if (QLayout* layout = window_.layout()) layout->activate();
}

// The desktop may add the frame after the window is shown without moving its inside, so the
// window's own exposure counts too, besides its moves and resizes. While a window manager is
// still wrapping the window in its frame, the frame it shows is half built (widths such as 0, 0,
// -799, -499 have been seen), so the frame counts only once the window is on screen.
bool TWindowPlacement::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    QWindow* handle = window_.windowHandle();
    if (watched == &window_ && type == QEvent::Show && handle) handle->installEventFilter(this);
    const bool mayTellFrame = type == QEvent::Show || type == QEvent::Move ||
                              type == QEvent::Resize || type == QEvent::Expose;
    if (wanted_ && mayTellFrame && handle && handle->isExposed() &&
        !ui_.FrameMargins(window_).isNull())
        Fit();
    return false;
}
