/*
 * Turns the visible part of a text into coloured runs and then into pieces to draw. Compute picks
 * the region, copies its lines into one buffer, collects spans from the hot spots, tabs, caret
 * line, rules and selection, and settles their overlaps cell by cell. The result replaces the
 * spans in the same list, which Pieces then cuts at line breaks. Positions are offsets in the
 * whole text, so the region's start is subtracted before indexing the buffer. Spans and runs
 * include their last character, while regions and stretches exclude their end.
 */
#include "colormemo/colorlayout.h"

#include <algorithm>

namespace {
constexpr std::size_t kTextGrowth = 1024;
constexpr std::size_t kInitialText = 2048;
}  // namespace

TPaintRegion FindPaintRegion(const TMemoLines& lines, const TPaintInput& input, int keyMaxHeight) {
    const int lineCount = lines.LineCount();
    // The inner max keeps the upper bound from falling below 0 when there are no lines, which
    // std::clamp does not allow.
    const int firstLine = input.caretLineOnly
                              ? lines.LineFromChar(input.selStart)
                              : std::clamp(input.firstVisibleLine, 0, std::max(lineCount - 1, 0));
    const int linesToCheck = input.caretLineOnly ? 1 : lineCount - firstLine;
    // A height below 1 would start the scan under the first line and leave it uncoloured.
    const int reach = std::max(keyMaxHeight, 1) - 1;
    TPaintRegion region;
    region.startLine = std::max(firstLine - reach, 0);
    region.fromPos = lines.LineIndex(region.startLine);
    region.endOffset = region.fromPos;
    for (int i = 0; i < linesToCheck; ++i) {
        const int line = firstLine + i;
        if (!lines.LineFullyVisible(line)) {
            region.endOffset = lines.LineIndex(line);
            return region;
        }
        region.endOffset = lines.LineIndex(line) + lines.LineLength(line);
    }
    return region;
}

// The order of the tests decides: selection and tabs stay hidden even when marked as keys, and a
// key without a drawing event falls through to the kind its ZOrder gives.
TRunKind KindOf(const TKeyDescr& run, bool keyDrawing) {
    if (run.ZOrder == kZSelection || run.ZOrder == kZTab) return TRunKind::Hidden;
    if (run.IsKey && keyDrawing) return TRunKind::Keyword;
    if (run.ZOrder == kZHotSpotDelimiter) return TRunKind::Delimiter;
    if (run.ZOrder == kZHotSpotText) return TRunKind::HotSpotText;
    return TRunKind::Text;
}

TColorLayout::TColorLayout() {
    text_.reserve(kInitialText);
}

// Each step feeds the next: the region bounds the reading, and the reading fills shown_, which the
// span list and the cells both depend on.
void TColorLayout::Compute(const TMemoLines& lines, const TPaintInput& input, TDrawRules& rules,
                           const THotSpot& hotSpot) {
    rules.Prepare();
    const int keyMaxHeight = rules.Count() > 0 ? rules.Items(0).KeyMaxHeight : 1;
    region_ = FindPaintRegion(lines, input, keyMaxHeight);
    ReadRegion(lines);
    spans_.Clear(shown_);
    CollectSpans(lines, input, rules, hotSpot);
    MergeIntoRuns();
}

// Reads only the lines of the region, so that a paint costs the same on any length of text.
void TColorLayout::ReadRegion(const TMemoLines& lines) {
    const std::size_t length = static_cast<std::size_t>(region_.endOffset - region_.fromPos);
    // The extra growth spares a new allocation when the next paint needs only slightly more.
    if (length + 2 >= text_.capacity()) text_.reserve(length + 2 + kTextGrowth);
    text_.clear();
    lineStarts_.clear();
    lineLengths_.clear();
    shown_.clear();
    const int lineCount = lines.LineCount();
    int start = region_.fromPos;
    for (int line = region_.startLine; line < lineCount && start < region_.endOffset; ++line) {
        const std::size_t before = text_.size();
        lines.AppendLineText(line, text_);
        const int lineLength = static_cast<int>(text_.size() - before);
        text_ += "\r\n";
        lineStarts_.push_back(start);
        lineLengths_.push_back(lineLength);
        const TMemoLines::TColumns columns = lines.ShownColumns(line);
        const int first = std::clamp(columns.first, 0, lineLength);
        // A line shown to its end keeps its line break, so that a run reaching over it stays one.
        const int end = columns.end >= lineLength ? lineLength + 2 : std::max(columns.end, first);
        // The last line's break can lie past the region, so the stretch is cut at the region's
        // end.
        const TShownStretch shown{start + first, std::min(start + end, region_.endOffset)};
        // Lines shown whole make one stretch, searched and covered as one.
        if (!shown_.empty() && shown_.back().end == shown.begin)
            shown_.back().end = shown.end;
        else if (shown.end > shown.begin)
            shown_.push_back(shown);
        start += lineLength + 2;
    }
    // Every line was given a CR LF, but the region may end before the last one: a region holding
    // just "abc" has length 3, while the buffer holds 5 characters.
    textLength_ = std::min(length, text_.size());
}

void TColorLayout::CollectSpans(const TMemoLines& lines, const TPaintInput& input,
                                TDrawRules& rules, const THotSpot& hotSpot) {
    const std::string_view text = Text();
    const int fromPos = region_.fromPos;
    hotSpot.CollectSpans(text, fromPos, spans_);
    if (input.wantTabs) {
        // Each tab gets a span of one character. Only shown stretches are searched, since tabs
        // elsewhere would get no cell.
        for (const TShownStretch& shown : shown_) {
            const std::string_view part =
                text.substr(static_cast<std::size_t>(shown.begin - fromPos),
                            static_cast<std::size_t>(shown.end - shown.begin));
            for (std::size_t i = part.find('\t'); i != std::string_view::npos;
                 i = part.find('\t', i + 1)) {
                const std::int32_t at = shown.begin + static_cast<std::int32_t>(i);
                spans_.Add({at, at, input.background, kZTab, 0});
            }
        }
    }
    if (input.redrawAlways) {
        // This span has the lowest order, 0, and is added ahead of the rules' spans.
        const int caretLineStart = lines.LineIndex(lines.LineFromChar(input.selStart));
        spans_.Add({caretLineStart, input.selStart, input.fontColor, 0, 0});
    }
    for (int i = 0; i < rules.Count(); ++i) {
        TColorRule& rule = rules.Items(i);
        if (rule.Enabled) rule.FindSpans(text, fromPos, spans_);
    }
    // The end is inclusive: a selection at 10 of length 3 covers 10 to 12. Pieces draws nothing
    // for it, so the red never shows.
    if (input.selLength > 0)
        spans_.Add({input.selStart, input.selStart + input.selLength - 1, clRed, kZSelection, 0});
}

// Cells are kept for the shown stretches only: only they are drawn, and neither a long line nor
// a selection reaching far outside the view may cost a cell per character.
void TColorLayout::MergeIntoRuns() {
    runs_.clear();
    if (spans_.RangeEmpty()) {
        spans_.AssignRuns(runs_);
        return;
    }
    firstCells_.clear();
    std::size_t cellCount = 0;
    for (const TShownStretch& shown : shown_) {
        // Cells of all stretches lie end to end: for stretches 0 to 10 and 50 to 60, ends
        // excluded, the second begins at cell 10 and offset 53 has cell 13.
        firstCells_.push_back(cellCount);
        cellCount += static_cast<std::size_t>(shown.end - shown.begin);
    }
    if (cells_.size() < cellCount) cells_.resize(cellCount);
    // The buffer keeps cells of earlier paints, so the part in use is reset each time.
    std::fill_n(cells_.begin(), cellCount, TCell{0, 0, 0, false});
    for (int s = 0; s < spans_.Count(); ++s) CoverCells(spans_[s]);
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        const int end = std::min(shown_[i].end, spans_.RangeEnd() + 1);
        for (int at = std::max(shown_[i].begin, spans_.RangeBeg()); at < end; ++at) {
            const TCell& cell =
                cells_[firstCells_[i] + static_cast<std::size_t>(at - shown_[i].begin)];
            if (!cell.covered) continue;
            TKeyDescr* open = runs_.empty() ? nullptr : &runs_.back();
            // The position test keeps a run from joining across an uncovered cell or the gap
            // between two stretches, even where colour and order agree.
            if (open != nullptr && open->EndPos == at - 1 && open->Color == cell.color &&
                open->ZOrder == cell.zOrder && open->IsKey == cell.isKey)
                open->EndPos = at;
            else
                runs_.push_back({at, at, cell.color, cell.zOrder, cell.isKey});
        }
    }
    spans_.AssignRuns(runs_);
}

// A span whose last character precedes its first covers nothing.
void TColorLayout::CoverCells(const TKeyDescr& span) {
    // Finds the first stretch ending after the span's start; this relies on shown_ being in
    // ascending order. A span from 8 to 52 over stretches 0 to 10 and 50 to 60 fills only 8, 9 and
    // 50 to 52.
    auto shown = std::upper_bound(
        shown_.begin(), shown_.end(), span.BegPos,
        [](std::int32_t position, const TShownStretch& s) { return position < s.end; });
    for (; shown != shown_.end() && shown->begin <= span.EndPos; ++shown) {
        const std::size_t firstCell = firstCells_[static_cast<std::size_t>(shown - shown_.begin())];
        const int last = std::min(span.EndPos, shown->end - 1);
        for (int at = std::max(span.BegPos, shown->begin); at <= last; ++at) {
            TCell& cell = cells_[firstCell + static_cast<std::size_t>(at - shown->begin)];
            // On equal order the span later in the list wins. The equality also lets a span of
            // order 0 take a fresh cell.
            if (cell.zOrder <= span.ZOrder) cell = {span.Color, span.ZOrder, span.IsKey, true};
        }
    }
}

// With lines starting at 0, 12 and 30, offset 12 gives index 1, as does 29. An offset before the
// first line gives -1.
int TColorLayout::RegionLineOf(int offset) const {
    const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    return static_cast<int>(after - lineStarts_.begin()) - 1;
}

// With lines at 0 (length 10) and 12 (length 8), a run from 5 to 14 gives column 5 length 5 on the
// first and column 0 length 3 on the second, both as Text. A hidden run leaves out empty.
void TColorLayout::Pieces(const TKeyDescr& run, bool keyDrawing,
                          std::vector<TDrawPiece>& out) const {
    out.clear();
    const TRunKind kind = KindOf(run, keyDrawing);
    if (kind == TRunKind::Hidden || lineStarts_.empty()) return;
    const int first = RegionLineOf(std::max(run.BegPos, region_.fromPos));
    const int last = RegionLineOf(std::min(run.EndPos, region_.endOffset - 1));
    for (int i = std::max(first, 0); i <= last; ++i) {
        const auto line = static_cast<std::size_t>(i);
        const int column = i == first ? run.BegPos - lineStarts_[line] : 0;
        // A piece never holds the line break: the edit draws none.
        const int end = i == last ? std::min(run.EndPos - lineStarts_[line] + 1, lineLengths_[line])
                                  : lineLengths_[line];
        // A run that starts on a line break, or crosses an empty line, has nothing to draw there.
        if (end > column)
            out.push_back({region_.startLine + i, column, end - column,
                           first == last ? kind : TRunKind::Text});
    }
}
