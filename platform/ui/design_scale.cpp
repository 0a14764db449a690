/*
 * Converts design lengths to a widget's screen pixels by the ratio of the screen's logical dots
 * per inch to the design's, and sizes fonts through the same conversion.
 */
#include "platform/ui/design_scale.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace {

constexpr double kDesignDotsPerInch = 120.0;

}  // namespace

int Scaled(const QWidget& widget, int designPixels) {
    const QScreen* screen = widget.screen() ? widget.screen() : QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : kDesignDotsPerInch;
    // Rounded to the nearest pixel: at 96 dots per inch, 7 gives 5.6 and so 6.
    return int(std::lround(designPixels * dpi / kDesignDotsPerInch));
}

QFont DesignFont(const QWidget& widget, const QString& family, int designPixelHeight,
                 QFont::StyleHint kind) {
    QFont font(family);
    font.setStyleHint(kind);
    font.setPixelSize(Scaled(widget, designPixelHeight));
    return font;
}
