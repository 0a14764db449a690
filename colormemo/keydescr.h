// Coloured spans: the unit of exchange between the rules, the control and its drawing event.
#pragma once

#include <cstdint>
#include <vector>

#include "colormemo/colors.h"

// Z-orders at and above this belong to the control's own spans.
constexpr std::uint8_t kZHotSpotText = 252;
constexpr std::uint8_t kZHotSpotDelimiter = 253;
constexpr std::uint8_t kZSelection = 254;
constexpr std::uint8_t kZTab = 255;

struct TKeyDescr {
    static constexpr std::int32_t kUnused = 0x7FFFFFFF;

    std::int32_t BegPos = kUnused;  // first character
    std::int32_t EndPos = 0;        // last character, inclusive
    TColor Color = 0;
    std::uint8_t ZOrder = 0;
    std::uint8_t IsKey = 0;  // a keyword match

    bool operator==(const TKeyDescr&) const = default;
};

// A stretch of the text that a paint shows: offsets from begin up to end, exclusive.
struct TShownStretch {
    std::int32_t begin = 0;
    std::int32_t end = 0;

    bool operator==(const TShownStretch&) const = default;
};

// The spans of one paint, in the order they were added. The slots are kept from paint to paint;
// Clear marks them unused without freeing them. The list also keeps the span range: the lowest
// BegPos and the highest EndPos added since the last Clear, both -1 while there is none.
//
// A paint that shows only stretches of its text keeps only the spans that reach into one of
// them: nothing would draw the others, and a long line would give a span for every match in it.
class TKeyDescrList {
  public:
    TKeyDescrList();

    int Count() const { return count_; }
    const TKeyDescr& operator[](int index) const { return slots_[static_cast<std::size_t>(index)]; }

    // Starts a paint that keeps every span.
    void Clear();
    // Starts a paint that keeps the spans reaching into shown, whose stretches are in order.
    void Clear(std::vector<TShownStretch> shown);
    // Appends span and widens the span range, unless the paint does not keep it.
    void Add(const TKeyDescr& span);
    // Whether the paint keeps only what its shown stretches hold, and those stretches.
    bool KeepsShownOnly() const { return shownOnly_; }
    const std::vector<TShownStretch>& Shown() const { return shown_; }
    // Replaces the spans by runs without touching the span range.
    void AssignRuns(const std::vector<TKeyDescr>& runs);

    std::int32_t RangeBeg() const { return rangeBeg_; }
    std::int32_t RangeEnd() const { return rangeEnd_; }
    bool RangeEmpty() const { return !hasRange_; }

  private:
    void Put(const TKeyDescr& span);
    bool Reaches(const TKeyDescr& span) const;

    std::vector<TKeyDescr> slots_;
    std::vector<TShownStretch> shown_;
    bool shownOnly_ = false;
    int count_ = 0;
    std::int32_t rangeBeg_ = -1;
    std::int32_t rangeEnd_ = -1;
    bool hasRange_ = false;
};
