/*
 * Finds hot spots in plain text by searching for their delimiters. CollectSpans turns closed pairs
 * into coloured spans for painting, while IsOver and SourceAt answer for one column of a line, the
 * first deciding whether the second means anything. Nothing is remembered between calls.
 */
#include "colormemo/hotspot.h"

#include "colormemo/keydescr.h"

namespace {
constexpr auto npos = std::string_view::npos;
}

void THotSpot::CollectSpans(std::string_view region, int fromPos, TKeyDescrList& spans) const {
    if (!Active || BeginChar == 0) return;
    for (std::size_t from = 0;;) {
        const std::size_t begin = region.find(BeginChar, from);
        if (begin == npos) return;
        const std::size_t end = region.find(EndChar, begin + 1);
        if (end == npos) return;
        // Region indexes become text positions: with fromPos 10, a pair at 1 and 4 gives spans
        // 11-11, 12-13 and 14-14.
        const auto at = [fromPos](std::size_t i) { return fromPos + static_cast<std::int32_t>(i); };
        spans.Add({at(begin), at(begin), MarkerColor, kZHotSpotDelimiter, 0});
        if (end > begin + 1) spans.Add({at(begin + 1), at(end - 1), Color, kZHotSpotText, 0});
        spans.Add({at(end), at(end), MarkerColor, kZHotSpotDelimiter, 0});
        from = end + 1;
    }
}

bool THotSpot::IsOver(std::string_view line, int column) const {
    // Without an opening character there are no hot spots, so no closing one can make one.
    if (BeginChar == 0) return false;
    if (column < 0 || static_cast<std::size_t>(column) >= line.size()) return false;
    const std::string_view rest = line.substr(static_cast<std::size_t>(column));
    const std::size_t end = rest.find(EndChar);
    if (end == npos) return false;
    const std::size_t begin = rest.find(BeginChar);
    // When both delimiters are the same character, both searches stop at one index and their order
    // says nothing, so that delimiter counts as closing.
    return begin == npos || begin > end || BeginChar == EndChar;
}

THotSpot::TSource THotSpot::SourceAt(std::string_view line, int column) const {
    if (column < 0 || static_cast<std::size_t>(column) > line.size()) return {};
    const auto at = static_cast<std::size_t>(column);
    const std::size_t opening = line.substr(0, at).rfind(BeginChar);
    const std::size_t start = opening == npos ? 0 : opening + 1;
    const std::size_t closing = line.find(EndChar, at);
    const std::size_t end = closing == npos ? line.size() : closing;
    // With delimiters at 1 and 4, column 3 gives start 2 and length 2.
    return {static_cast<int>(start), static_cast<int>(end - start)};
}
