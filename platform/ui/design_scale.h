// The windows' sizes and fonts are designed at 120 pixels per inch; these scale them to the
// screen a window is on.
#pragma once

#include <QFont>
#include <QString>

class QWidget;

// A design length in the widget's screen pixels.
int Scaled(const QWidget& widget, int designPixels);

// A font asked for by family and character height; a missing family falls back to one of the
// same kind.
QFont DesignFont(const QWidget& widget, const QString& family, int designPixelHeight,
                 QFont::StyleHint kind);
