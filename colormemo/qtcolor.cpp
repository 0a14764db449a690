/*
 * Converts a rule colour to a QColor, reading explicit colours with red in the lowest byte, so
 * 0x0000FF is pure red, and looking system colours up in the palette.
 */
#include "colormemo/qtcolor.h"

QColor ToQColor(TColor color, const QPalette& palette) {
    if (!IsSystemColor(color))
        return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                      static_cast<int>((color >> 16) & 0xFF));
    switch (color) {
        case clWindow:
            return palette.color(QPalette::Base);
        case clBtnFace:
            return palette.color(QPalette::Button);
        case clBtnText:
            return palette.color(QPalette::ButtonText);
        // Any other system colour is shown as the palette's text colour.
        default:
            return palette.color(QPalette::Text);
    }
}
