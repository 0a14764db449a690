/*
 * Collects the spans of one paint in reused slots. A paint begins with one of the Clear calls,
 * which decides whether Add filters by shown stretches; AssignRuns may then replace what was
 * collected, and the range still tells what Add saw.
 */
#include "colormemo/keydescr.h"

#include <algorithm>

namespace {
constexpr std::size_t kInitialSlots = 100;
}

TKeyDescrList::TKeyDescrList() : slots_(kInitialSlots) {}

void TKeyDescrList::Clear() {
    for (TKeyDescr& slot : slots_) slot.BegPos = TKeyDescr::kUnused;
    count_ = 0;
    rangeBeg_ = -1;
    rangeEnd_ = -1;
    hasRange_ = false;
    shown_.clear();
    shownOnly_ = false;
}

void TKeyDescrList::Clear(std::vector<TShownStretch> shown) {
    Clear();
    // This must follow Clear(), which empties shown_ and turns the filter off. An empty list then
    // drops every span.
    shown_ = std::move(shown);
    shownOnly_ = true;
}

bool TKeyDescrList::Reaches(const TKeyDescr& span) const {
    // Finds the first stretch ending after the span begins. With stretches 0-10 and 20-30, a span
    // 10-19 is dropped and 10-20 is kept.
    const auto stretch = std::upper_bound(
        shown_.begin(), shown_.end(), span.BegPos,
        [](std::int32_t position, const TShownStretch& s) { return position < s.end; });
    return stretch != shown_.end() && stretch->begin <= span.EndPos;
}

void TKeyDescrList::Put(const TKeyDescr& span) {
    if (static_cast<std::size_t>(count_) == slots_.size()) slots_.resize(slots_.size() * 2);
    slots_[static_cast<std::size_t>(count_++)] = span;
}

void TKeyDescrList::Add(const TKeyDescr& span) {
    if (shownOnly_ && !Reaches(span)) return;
    Put(span);
    if (!hasRange_) {
        rangeBeg_ = span.BegPos;
        rangeEnd_ = span.EndPos;
        hasRange_ = true;
    } else {
        rangeBeg_ = std::min(rangeBeg_, span.BegPos);
        rangeEnd_ = std::max(rangeEnd_, span.EndPos);
    }
}

void TKeyDescrList::AssignRuns(const std::vector<TKeyDescr>& runs) {
    const int previous = count_;
    count_ = 0;
    for (const TKeyDescr& run : runs) Put(run);
    for (int i = count_; i < previous; ++i)
        slots_[static_cast<std::size_t>(i)].BegPos = TKeyDescr::kUnused;
}
