// Rule colours on the screen: explicit colours as they are, system colours from the palette.
#pragma once

#include <QColor>
#include <QPalette>

#include "colormemo/colors.h"

QColor ToQColor(TColor color, const QPalette& palette);
