#include "colormemo/linepositions.h"

#include <QStringView>
#include <algorithm>

TLinePositions::TLinePositions(const QTextLine& line, const QString& text, const QFont& font,
                               int first, int end)
    : line_(line), text_(text), font_(font), end_(std::max(first, end)) {}

qreal TLinePositions::X(int column) {
    if (column - line_.textStart() < kLongLine) return line_.cursorToX(column);
    const TStretch& stretch = StretchAt(column);
    if (stretch.layout == nullptr) return stretch.x;
    return stretch.x + stretch.layout->lineAt(0).cursorToX(column - stretch.first);
}

const TLinePositions::TStretch& TLinePositions::StretchAt(int column) {
    for (const TStretch& stretch : stretches_)
        if (stretch.first <= column && column <= stretch.end) return stretch;
    // A tab ends the stretch: how far it reaches depends on where it starts in the whole line.
    const int limit = std::max(column, std::min(end_, static_cast<int>(text_.size())));
    const qsizetype tab = QStringView(text_).mid(column, limit - column).indexOf(u'\t');
    const int end = tab < 0 ? limit : column + static_cast<int>(tab);
    TStretch stretch{column, end, line_.cursorToX(column), nullptr};
    if (end > column) {
        stretch.layout = std::make_unique<QTextLayout>(text_.mid(column, end - column), font_);
        // A line left without a width is laid out unbounded: the stretch stays one line.
        stretch.layout->beginLayout();
        stretch.layout->createLine();
        stretch.layout->endLayout();
    }
    stretches_.push_back(std::move(stretch));
    return stretches_.back();
}
