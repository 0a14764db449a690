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

// The spans of one paint, in the order they were added. The slots are kept from paint to paint;
// Clear marks them unused without freeing them. The list also keeps the span range: the lowest
// BegPos and the highest EndPos added since the last Clear, both -1 while there is none.
class TKeyDescrList {
  public:
    TKeyDescrList();

    int Count() const { return count_; }
    const TKeyDescr& operator[](int index) const { return slots_[index]; }

    void Clear();
    // Appends span and widens the span range.
    void Add(const TKeyDescr& span);
    // Replaces the spans by runs without touching the span range.
    void AssignRuns(const std::vector<TKeyDescr>& runs);

    std::int32_t RangeBeg() const { return rangeBeg_; }
    std::int32_t RangeEnd() const { return rangeEnd_; }
    bool RangeEmpty() const { return !hasRange_; }

  private:
    void Put(const TKeyDescr& span);

    std::vector<TKeyDescr> slots_;
    int count_ = 0;
    std::int32_t rangeBeg_ = -1;
    std::int32_t rangeEnd_ = -1;
    bool hasRange_ = false;
};
