// The screen's custom pointers, by number, and the hand the colour memo shows over hot spots.
#pragma once

#include <QCursor>
#include <functional>

constexpr int crHandPoint = 1;

// make builds the pointer when it is first asked for, so that a pointer can be registered
// before the application object exists.
void SetCustomCursor(int id, std::function<QCursor()> make);
// The registered pointer; the arrow when id names none.
QCursor CustomCursor(int id);

// A pointing hand, 32 x 32, black on white, its hot spot at the fingertip (13, 9).
QCursor MakeHandCursor();
