// A colour memo on screen (offscreen), and what it painted at given characters.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <set>
#include <string>

#include "colormemo/colormemo.h"

// Colour names ("#rrggbb") of the pixels in a box that differ from the background.
using Ink = std::set<std::string>;
Ink InkOf(const QImage& image, const QRect& box, const QColor& background);
std::string Name(TColor color);
// A monospace font without anti-aliasing, so that painted pixels are exact colours.
QFont ExactFont();
std::string Name(const QColor& color);

class MemoFixture : public testing::Test {
  protected:
    MemoFixture();

    // The memo, in ExactFont.
    TColorMemo& Memo() { return *memo_; }
    void SetText(const QString& text);
    QImage Grab();
    int Position(int line, int column);
    // The character's cell in viewport coordinates.
    QRect CharBox(int line, int column);
    // The cell less the columns that a neighbour's glyph or the caret may reach into.
    QRect InnerBox(int line, int column);
    Ink InkAt(const QImage& image, int line, int column);
    Ink TextInk() { return {Name(Memo().palette().color(QPalette::Text))}; }
    void SendMouse(QEvent::Type type, const QPoint& pos, Qt::MouseButton button);
    QPoint CharCentre(int line, int column) { return CharBox(line, column).center(); }

    QWidget window_;
    TColorMemo* memo_;
};
