// Where the edit has put the characters of one laid-out line, so that runs are drawn over them.
//
// The edit's layout answers the position of a column at a cost that grows with the column, so
// asking it for every run of a long line would cost the square of the line. Up to kLongLine
// columns into the line it is asked directly; further in, only where a stretch without tabs
// begins, and the positions inside the stretch come from a layout of the stretch alone, in the
// same font.
#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <vector>

// A line this long takes the edit about a millisecond to shape, and a column this far into a line
// costs it some microseconds to place.
constexpr int kLongLine = 4096;

class TLinePositions {
  public:
    // line: a line of the edit's layout of a block whose whole text is text; both must outlive
    // this. Positions are asked for columns from first to end (inclusive) only, so that no
    // stretch is measured beyond them.
    TLinePositions(const QTextLine& line, const QString& text, const QFont& font, int first,
                   int end);

    // The x of the left edge of column in the layout's coordinates; for end, the right edge of
    // the character before it.
    qreal X(int column);

  private:
    // Columns from first to end (exclusive) with no tab between; x is where first begins.
    struct TStretch {
        int first;
        int end;
        qreal x;
        std::unique_ptr<QTextLayout> layout;
    };
    const TStretch& StretchAt(int column);

    QTextLine line_;
    const QString& text_;
    QFont font_;
    int end_;
    std::vector<TStretch> stretches_;
};
