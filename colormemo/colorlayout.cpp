#include "colormemo/colorlayout.h"

#include <algorithm>

namespace {
constexpr std::size_t kTextGrowth = 1024;
constexpr std::size_t kInitialText = 2048;
}  // namespace

TPaintRegion FindPaintRegion(const TMemoLines& lines, const TPaintInput& input, int keyMaxHeight) {
    const int lineCount = lines.LineCount();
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

void TColorLayout::Compute(const TMemoLines& lines, const TPaintInput& input, TDrawRules& rules,
                           const THotSpot& hotSpot) {
    rules.Prepare();
    const int keyMaxHeight = rules.Count() > 0 ? rules.Items(0).KeyMaxHeight : 1;
    region_ = FindPaintRegion(lines, input, keyMaxHeight);
    ReadRegion(lines);
    spans_.Clear();
    CollectSpans(lines, input, rules, hotSpot);
    MergeIntoRuns();
}

// Reads only the lines of the region, so that a paint costs the same on any length of text.
void TColorLayout::ReadRegion(const TMemoLines& lines) {
    const std::size_t length = static_cast<std::size_t>(region_.endOffset - region_.fromPos);
    if (length + 2 >= text_.capacity()) text_.reserve(length + 2 + kTextGrowth);
    text_.clear();
    lineStarts_.clear();
    lineLengths_.clear();
    const int lineCount = lines.LineCount();
    int start = region_.fromPos;
    for (int line = region_.startLine; line < lineCount && start < region_.endOffset; ++line) {
        const std::size_t before = text_.size();
        lines.AppendLineText(line, text_);
        const int lineLength = static_cast<int>(text_.size() - before);
        text_ += "\r\n";
        lineStarts_.push_back(start);
        lineLengths_.push_back(lineLength);
        start += lineLength + 2;
    }
    textLength_ = std::min(length, text_.size());
}

void TColorLayout::CollectSpans(const TMemoLines& lines, const TPaintInput& input,
                                TDrawRules& rules, const THotSpot& hotSpot) {
    const std::string_view text = Text();
    const int fromPos = region_.fromPos;
    hotSpot.CollectSpans(text, fromPos, spans_);
    if (input.wantTabs) {
        for (std::size_t i = text.find('\t'); i != std::string_view::npos;
             i = text.find('\t', i + 1)) {
            const auto at = static_cast<std::int32_t>(fromPos + i);
            spans_.Add({at, at, input.background, kZTab, 0});
        }
    }
    if (input.redrawAlways) {
        const int caretLineStart = lines.LineIndex(lines.LineFromChar(input.selStart));
        spans_.Add({caretLineStart, input.selStart, input.fontColor, 0, 0});
    }
    for (int i = 0; i < rules.Count(); ++i) {
        TColorRule& rule = rules.Items(i);
        if (rule.Enabled) rule.FindSpans(text, fromPos, spans_);
    }
    if (input.selLength > 0)
        spans_.Add({input.selStart, input.selStart + input.selLength - 1, clRed, kZSelection, 0});
}

// Spans and cells are limited to the region: only it is drawn, and a selection reaching far
// outside the view must not cost a cell per selected character.
void TColorLayout::MergeIntoRuns() {
    runs_.clear();
    const int low = std::max(spans_.RangeBeg(), region_.fromPos);
    const int high = std::min(spans_.RangeEnd(), region_.endOffset - 1);
    if (spans_.RangeEmpty() || low > high) {
        spans_.AssignRuns(runs_);
        return;
    }
    const std::size_t cellCount = static_cast<std::size_t>(high - low + 1);
    if (cells_.size() < cellCount) cells_.resize(cellCount);
    std::fill_n(cells_.begin(), cellCount, TCell{0, 0, 0, false});
    for (int s = 0; s < spans_.Count(); ++s) {
        const TKeyDescr& span = spans_[s];
        const int last = std::min(span.EndPos, high);
        for (int c = std::max(span.BegPos, low); c <= last; ++c) {
            TCell& cell = cells_[c - low];
            if (cell.zOrder <= span.ZOrder) cell = {span.Color, span.ZOrder, span.IsKey, true};
        }
    }
    for (std::size_t i = 0; i < cellCount; ++i) {
        const TCell& cell = cells_[i];
        if (!cell.covered) continue;
        const auto at = static_cast<std::int32_t>(low + i);
        TKeyDescr* open = runs_.empty() ? nullptr : &runs_.back();
        if (open != nullptr && open->EndPos == at - 1 && open->Color == cell.color &&
            open->ZOrder == cell.zOrder && open->IsKey == cell.isKey)
            open->EndPos = at;
        else
            runs_.push_back({at, at, cell.color, cell.zOrder, cell.isKey});
    }
    spans_.AssignRuns(runs_);
}

int TColorLayout::RegionLineOf(int offset) const {
    const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    return static_cast<int>(after - lineStarts_.begin()) - 1;
}

void TColorLayout::Pieces(const TKeyDescr& run, bool keyDrawing,
                          std::vector<TDrawPiece>& out) const {
    out.clear();
    const TRunKind kind = KindOf(run, keyDrawing);
    if (kind == TRunKind::Hidden || lineStarts_.empty()) return;
    const int first = RegionLineOf(std::max(run.BegPos, region_.fromPos));
    const int last = RegionLineOf(std::min(run.EndPos, region_.endOffset - 1));
    for (int i = std::max(first, 0); i <= last; ++i) {
        const int column = i == first ? run.BegPos - lineStarts_[i] : 0;
        // A piece never holds the line break: the edit draws none.
        const int end = i == last ? std::min(run.EndPos - lineStarts_[i] + 1, lineLengths_[i])
                                  : lineLengths_[i];
        if (end > column)
            out.push_back({region_.startLine + i, column, end - column,
                           first == last ? kind : TRunKind::Text});
    }
}
