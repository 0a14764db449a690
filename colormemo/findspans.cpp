// How one rule finds its spans in the scanned region. All searches are plain forward searches in
// the region, which ends where the visible text ends, so nothing beyond it is ever read.
#include <string.h>

#include <algorithm>
#include <vector>

#include "colormemo/colorrules.h"

namespace {

constexpr auto npos = std::string_view::npos;

// The first occurrence of pattern in text at or after from. The library's own search stops at
// every occurrence of the pattern's first character, and macro text is full of "%": a marker
// that a long line does not hold would cost a comparison at every one of them.
std::size_t FindText(std::string_view text, std::string_view pattern, std::size_t from) {
    if (pattern.size() <= 1 || from > text.size()) return text.find(pattern, from);
    const void* found =
        memmem(text.data() + from, text.size() - from, pattern.data(), pattern.size());
    return found == nullptr
               ? npos
               : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
}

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
                found_[i] = FindText(text_, entries_[i].Begin, from);
                searched_[i] = true;
            }
            if (found_[i] != npos &&
                (best < 0 || found_[i] < found_[static_cast<std::size_t>(best)]))
                best = static_cast<int>(i);
        }
        if (best >= 0) position = found_[static_cast<std::size_t>(best)];
        return best;
    }

  private:
    std::span<const TMarkerEntry> entries_;
    std::string_view text_;
    std::vector<std::size_t> found_;
    std::vector<bool> searched_;
};

// Whether a proper beginning of word is also its end, so that two occurrences may overlap.
bool HasBorder(std::string_view word) {
    for (std::size_t k = 1; k < word.size(); ++k)
        if (word.substr(0, k) == word.substr(word.size() - k)) return true;
    return false;
}

// Calls found with the position of every occurrence of word in text that reaches into a shown
// stretch (offsets in the whole text; text begins at fromPos), in order. Only the shown stretches
// are searched: occurrences of a word without a border never overlap, so skipping from one to
// the next, as a scan of the whole text does, passes over none of them.
template <typename Found>
void ForEachShownOccurrence(std::string_view text, std::string_view word, int fromPos,
                            const std::vector<TShownStretch>& shown, Found found) {
    std::size_t next = 0;
    for (const TShownStretch& stretch : shown) {
        const auto begin = static_cast<std::size_t>(stretch.begin - fromPos);
        const std::size_t end = std::min(
            static_cast<std::size_t>(stretch.end - fromPos) + word.size() - 1, text.size());
        const std::string_view searched = text.substr(0, end);
        std::size_t at = std::max(next, begin + 1 >= word.size() ? begin + 1 - word.size() : 0);
        for (at = FindText(searched, word, at); at != npos; at = FindText(searched, word, next)) {
            found(at);
            next = at + word.size();
        }
    }
}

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
        const std::size_t lineEnd = FindText(region, "\r\n", begin);
        const std::size_t last = lineEnd == npos ? region.size() - 1 : lineEnd - 1;
        const TMarkerEntry& marker = entries[static_cast<std::size_t>(entry)];
        spans.Add({Offset(fromPos, begin), Offset(fromPos, last), marker.Color, ZOrder, 0});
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
        const TMarkerEntry& marker = entries[static_cast<std::size_t>(entry)];
        const std::string& endMarker = marker.End;
        // A span without its end stops the whole rule: what follows would pair up wrongly.
        if (endMarker.empty()) return;
        const std::size_t end = FindText(region, endMarker, begin + 1);
        if (end == npos) return;
        spans.Add({Offset(fromPos, begin), Offset(fromPos, end + endMarker.size() - 1),
                   marker.Color, ZOrder, 0});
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
        const auto found = [&](std::size_t at) {
            const bool letterBefore = at > 0 && IsLetter(searched[at - 1]);
            const bool letterAfter =
                at + length < searched.size() && IsLetter(searched[at + length]);
            if (PartWord || (!letterBefore && !letterAfter))
                spans.Add({Offset(fromPos, at), Offset(fromPos, at + length - 1), keyword.Color,
                           ZOrder, 1});
        };
        if (spans.KeepsShownOnly() && !HasBorder(keyword.Word))
            ForEachShownOccurrence(searched, keyword.Word, fromPos, spans.Shown(), found);
        else
            for (std::size_t at = FindText(searched, keyword.Word, 0); at != npos;
                 at = FindText(searched, keyword.Word, at + length))
                found(at);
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
        const TKeyDescr& d = descriptors[static_cast<std::size_t>(i)];
        const std::uint8_t zOrder = d.ZOrder != 0 ? d.ZOrder : ZOrder;
        spans.Add({Offset(fromPos, std::int64_t{d.BegPos}), Offset(fromPos, std::int64_t{d.EndPos}),
                   d.Color, zOrder, 0});
    }
}
