// How one rule finds its spans in the scanned region. All searches are plain forward searches in
// the region, which ends where the visible text ends, so nothing beyond it is ever read.
#include <algorithm>
#include <vector>

#include "colormemo/colorrules.h"

namespace {

constexpr auto npos = std::string_view::npos;

// The earliest begin marker at or after a search position, the lower entry winning a tie. Each
// entry's last find is kept and searched again only once the position has passed it.
class TEarliestMarker {
  public:
    TEarliestMarker(std::span<const TMarkerEntry> entries, std::string_view text)
        : entries_(entries),
          text_(text),
          found_(entries.size(), 0),
          searched_(entries.size(), false) {}

    // The index of the winning entry, or -1; position receives where it begins.
    int Find(std::size_t from, std::size_t& position) {
        int best = -1;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (!searched_[i] || (found_[i] != npos && found_[i] < from)) {
                found_[i] = text_.find(entries_[i].Begin, from);
                searched_[i] = true;
            }
            if (found_[i] != npos && (best < 0 || found_[i] < found_[best]))
                best = static_cast<int>(i);
        }
        if (best >= 0) position = found_[best];
        return best;
    }

  private:
    std::span<const TMarkerEntry> entries_;
    std::string_view text_;
    std::vector<std::size_t> found_;
    std::vector<bool> searched_;
};

bool IsLetter(char c) {
    return (c >= 64 && c <= 90) || (c >= 97 && c <= 122);
}

// Region positions, and the handler's relative ones, as offsets in the whole text; computed
// wide so that a handler's wild descriptor cannot overflow.
std::int32_t Offset(int fromPos, std::int64_t index) {
    return static_cast<std::int32_t>(fromPos + index);
}
std::int32_t Offset(int fromPos, std::size_t index) {
    return Offset(fromPos, static_cast<std::int64_t>(index));
}

}  // namespace

int TColorRule::FindSpans(std::string_view region, int fromPos, TKeyDescrList& spans) {
    switch (KeyDrawingType) {
        case dtBeginLineEnd:
            FindLineEndSpans(region, fromPos, spans);
            break;
        case dtBeginEnd:
            FindBeginEndSpans(region, fromPos, spans);
            break;
        case dtKeyShow:
            FindKeywordSpans(region, fromPos, spans);
            break;
        case dtEventDraw:
            FindEventSpans(region, fromPos, spans);
            break;
    }
    return spans.Count();
}

void TColorRule::FindLineEndSpans(std::string_view region, int fromPos,
                                  TKeyDescrList& spans) const {
    const auto entries = UsableMarkers(lineEndMarkers_);
    TEarliestMarker earliest(entries, region);
    std::size_t from = 0;
    std::size_t begin = 0;
    for (int entry; (entry = earliest.Find(from, begin)) >= 0;) {
        const std::size_t lineEnd = region.find("\r\n", begin);
        const std::size_t last = lineEnd == npos ? region.size() - 1 : lineEnd - 1;
        spans.Add({Offset(fromPos, begin), Offset(fromPos, last), entries[entry].Color, ZOrder, 0});
        if (lineEnd == npos) return;
        from = lineEnd + 1;
    }
}

void TColorRule::FindBeginEndSpans(std::string_view region, int fromPos,
                                   TKeyDescrList& spans) const {
    const auto entries = UsableMarkers(begEndMarkers_);
    TEarliestMarker earliest(entries, region);
    std::size_t from = 0;
    std::size_t begin = 0;
    for (int entry; (entry = earliest.Find(from, begin)) >= 0;) {
        const std::string& endMarker = entries[entry].End;
        // A span without its end stops the whole rule: what follows would pair up wrongly.
        if (endMarker.empty()) return;
        const std::size_t end = region.find(endMarker, begin + 1);
        if (end == npos) return;
        spans.Add({Offset(fromPos, begin), Offset(fromPos, end + endMarker.size() - 1),
                   entries[entry].Color, ZOrder, 0});
        from = end + 1;
    }
}

void TColorRule::FindKeywordSpans(std::string_view region, int fromPos, TKeyDescrList& spans) {
    if (keywordTable_.empty()) return;
    std::string_view searched = region;
    if (!KeyCase) {
        if (upperScratch_.capacity() < region.size()) upperScratch_.reserve(region.size());
        upperScratch_.assign(region);
        for (char& c : upperScratch_)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        searched = upperScratch_;
    }
    for (const TKeyword& keyword : keywordTable_) {
        const std::size_t length = keyword.Word.size();
        for (std::size_t at = searched.find(keyword.Word); at != npos;
             at = searched.find(keyword.Word, at + length)) {
            const bool letterBefore = at > 0 && IsLetter(searched[at - 1]);
            const bool letterAfter =
                at + length < searched.size() && IsLetter(searched[at + length]);
            if (PartWord || (!letterBefore && !letterAfter))
                spans.Add({Offset(fromPos, at), Offset(fromPos, at + length - 1), keyword.Color,
                           ZOrder, 1});
        }
    }
}

void TColorRule::FindEventSpans(std::string_view region, int fromPos, TKeyDescrList& spans) {
    if (memo_ == nullptr || memo_->ColorLimMax() == 0) return;
    const std::span<TKeyDescr> descriptors = memo_->Descriptors();
    std::fill(descriptors.begin(), descriptors.end(), TKeyDescr{0, 0, 0, 0, 0});
    int itemsCount = 0;
    if (memo_->OnDraw) memo_->OnDraw(*this, region, descriptors, itemsCount);
    const int used = std::min(itemsCount, memo_->ColorLimMax());
    for (int i = 0; i < used; ++i) {
        const TKeyDescr& d = descriptors[i];
        const std::uint8_t zOrder = d.ZOrder != 0 ? d.ZOrder : ZOrder;
        spans.Add({Offset(fromPos, std::int64_t{d.BegPos}), Offset(fromPos, std::int64_t{d.EndPos}),
                   d.Color, zOrder, 0});
    }
}
