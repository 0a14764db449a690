/*
 * Keeps a table of pointers by number and draws the hand as one of them. SetCustomCursor stores a
 * factory, and the first CustomCursor call for that number runs it and keeps the result, so later
 * calls return the same QCursor without drawing again. MakeHandCursor fits as such a factory: it
 * turns the text picture in kHand into the two one-bit images a cursor needs. The table has no
 * locking.
 */
#include "colormemo/handcursor.h"

#include <QBitmap>
#include <QImage>
#include <QPixmap>
#include <array>
#include <map>
#include <optional>

namespace {

struct TCustomCursor {
    std::function<QCursor()> make;
    std::optional<QCursor> cursor;
};

// The map is a local static, so it is built on first use and a registration made during static
// initialisation finds it ready.
std::map<int, TCustomCursor>& Cursors() {
    static std::map<int, TCustomCursor> cursors;
    return cursors;
}

constexpr int kHandSize = 32;
// Column 13 of row 9 is the left one of the two black pixels that top the finger; if the picture
// moves, both numbers must move with it.
constexpr int kHandHotX = 13;
constexpr int kHandHotY = 9;

// '#' black, '.' white, blank transparent.
constexpr std::array<const char*, kHandSize> kHand = {
    "                                ", "                                ",
    "                                ", "                                ",
    "                                ", "                                ",
    "                                ", "                                ",
    "                                ", "             ##                 ",
    "            #..#                ", "            #..#                ",
    "            #..#                ", "            #..#                ",
    "            #..###              ", "            #..#..###           ",
    "            #..#..#..##         ", "            #..#..#..#.#        ",
    "        ### #........#.#        ", "        #..##..........#        ",
    "        #...#..........#        ", "         #.............#        ",
    "         #.............#        ", "          #............#        ",
    "          #...........#         ", "           #..........#         ",
    "           #..........#         ", "            #........#          ",
    "            #........#          ", "            ##########          ",
    "                                ", "                                ",
};

}  // namespace

void SetCustomCursor(int id, std::function<QCursor()> make) {
    // Registering a number again replaces its factory and drops the pointer already built, so the
    // next request builds a new one.
    Cursors()[id] = {std::move(make), std::nullopt};
}

QCursor CustomCursor(int id) {
    const auto found = Cursors().find(id);
    if (found == Cursors().end()) return QCursor(Qt::ArrowCursor);
    TCustomCursor& entry = found->second;
    // An empty factory would throw std::bad_function_call here, on the first request and not at
    // registration.
    if (!entry.cursor) entry.cursor = entry.make();
    return *entry.cursor;
}

QCursor MakeHandCursor() {
    QImage shape(kHandSize, kHandSize, QImage::Format_MonoLSB);
    QImage mask(kHandSize, kHandSize, QImage::Format_MonoLSB);
    // Index 1 is black, as a cursor bitmap reads a set bit.
    const QList<QRgb> blackOnWhite{qRgb(255, 255, 255), qRgb(0, 0, 0)};
    shape.setColorTable(blackOnWhite);
    mask.setColorTable(blackOnWhite);
    shape.fill(0);
    mask.fill(0);
    for (int y = 0; y < kHandSize; ++y) {
        for (int x = 0; x < kHandSize; ++x) {
            const char pixel = kHand[static_cast<std::size_t>(y)][x];
            // In a cursor bitmap 1 is black; the mask says which pixels show.
            shape.setPixel(x, y, pixel == '#' ? 1 : 0);
            // A '.' gives shape 0 and mask 1, which is white; a blank gives 0 and 0, which is
            // transparent.
            mask.setPixel(x, y, pixel == ' ' ? 0 : 1);
        }
    }
    return QCursor(QBitmap::fromImage(shape), QBitmap::fromImage(mask), kHandHotX, kHandHotY);
}
