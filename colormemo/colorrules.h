// Colour rules: how a colour memo finds the stretches of its text to colour.
//
// A TDrawRules collection belongs to one colour memo and holds its TColorRule items in order.
// Each rule has three text lists (keywords, begin-end markers, line-end markers) and the tables
// parsed from them; FindSpans appends the rule's spans over the scanned region to a span list.
// Nothing here knows a widget: the memo reaches the rules only through TDrawHost.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "colormemo/colors.h"
#include "colormemo/hotspot.h"
#include "colormemo/keydescr.h"

// Stored values 0 to 3, in this order.
enum TKeyDrawingType : std::uint8_t { dtKeyShow, dtEventDraw, dtBeginEnd, dtBeginLineEnd };

using TRuleLines = std::vector<std::string>;

class TColorRule;
class TDrawRules;

// Supplies the spans of a dtEventDraw rule. fromPos is the scanned region, from its first
// character to the end of the region. The handler writes up to a.size() descriptors with BegPos
// and EndPos relative to the region's start and sets itemsCount (0 on entry).
using TDrawEvent = std::function<void(TColorRule& sender, std::string_view fromPos,
                                      std::span<TKeyDescr> a, int& itemsCount)>;

// The part of a colour memo that its rules call on: the drawing event and the descriptor array
// it fills, ColorLimMax records long.
class TDrawHost {
  public:
    int ColorLimMax() const { return static_cast<int>(descriptors_.size()); }
    // An equal value changes nothing; otherwise the array is made anew with value records
    // (none for 0 or less).
    void SetColorLimMax(int value);
    std::span<TKeyDescr> Descriptors() { return descriptors_; }

    TDrawEvent OnDraw;

  private:
    std::vector<TKeyDescr> descriptors_;
};

// One begin marker (and, for begin-end rules, end marker) with its colour. The entry is empty
// while its begin marker is.
struct TMarkerEntry {
    static constexpr std::size_t kMaxMarker = 6;
    std::string Begin;
    std::string End;
    TColor Color = 0;

    bool operator==(const TMarkerEntry&) const = default;
};
constexpr int kMarkerTableSize = 40;
using TMarkerTable = std::array<TMarkerEntry, kMarkerTableSize>;

struct TKeyword {
    std::string Word;  // upper-cased unless the rule has KeyCase
    TColor Color = 0;

    bool operator==(const TKeyword&) const = default;
};
using TKeywordTable = std::vector<TKeyword>;

// The list parsers; defColor is the rule's DefKeyColor.
TKeywordTable ParseKeywords(const TRuleLines& lines, TColor defColor, bool keyCase);
TMarkerTable ParseBegEndList(const TRuleLines& lines, TColor defColor);
TMarkerTable ParseLineEndList(const TRuleLines& lines, TColor defColor);
// The entries that matching reads: from the first up to the first empty one.
std::span<const TMarkerEntry> UsableMarkers(const TMarkerTable& table);

class TColorRule {
  public:
    // Takes its memo from collection, which may be null.
    explicit TColorRule(TDrawRules* collection = nullptr);

    // Stored properties, in their stored order.
    std::uint8_t ZOrder = 0;
    std::string IntChar;  // stored only
    const TRuleLines& Keywords() const { return keywords_; }
    const TRuleLines& KeyBegEndLst() const { return keyBegEndLst_; }
    const TRuleLines& KeyLineEndLst() const { return keyLineEndLst_; }
    std::int32_t KeyMaxHeight = 1;
    TKeyDrawingType KeyDrawingType = dtBeginEnd;
    bool KeyCase = false;
    bool Enabled = true;
    bool PartWord = false;
    TColor DefKeyColor = clRed;
    TColor KeySelColor = clYellow;    // stored only
    TColor KeyBrushColor = clWindow;  // stored and copied only

    // Each stores the list and rebuilds at once the table it fills.
    void SetKeywords(TRuleLines lines);
    void SetKeyBegEndLst(TRuleLines lines);
    void SetKeyLineEndLst(TRuleLines lines);
    // Stores a list without parsing it, as a rule read from a stored definition receives it;
    // the tables follow at the collection's next Prepare.
    void LoadKeywords(TRuleLines lines) { keywords_ = std::move(lines); }

    // Copies everything but KeySelColor and IntChar, the lists through their setters.
    void Assign(const TColorRule& source);

    // Rebuilds the begin-end markers and the table the drawing type reads; true when one of
    // the lists parsed holds a line.
    bool ParseLists();

    // Appends this rule's spans to spans. region is the memo's text from fromPos (the first
    // character of a line) to the end of the scanned region; nothing beyond it is read.
    // Returns the new span count.
    int FindSpans(std::string_view region, int fromPos, TKeyDescrList& spans);

    TDrawHost* Memo() const { return memo_; }
    // The marker table the drawing type reads: from KeyLineEndLst for dtBeginLineEnd, else
    // from KeyBegEndLst.
    const TMarkerTable& Markers() const;
    const TKeywordTable& KeywordTable() const { return keywordTable_; }

  private:
    void FindLineEndSpans(std::string_view region, int fromPos, TKeyDescrList& spans) const;
    void FindBeginEndSpans(std::string_view region, int fromPos, TKeyDescrList& spans) const;
    void FindKeywordSpans(std::string_view region, int fromPos, TKeyDescrList& spans);
    void FindEventSpans(std::string_view region, int fromPos, TKeyDescrList& spans);

    TDrawHost* memo_;
    TRuleLines keywords_;
    TRuleLines keyBegEndLst_;
    TRuleLines keyLineEndLst_;
    // One table per list, so that a rule never reads the other list's markers, whatever the
    // order in which its lists and drawing type were set.
    TMarkerTable begEndMarkers_;
    TMarkerTable lineEndMarkers_;
    TKeywordTable keywordTable_;
    std::string upperScratch_;  // kept between scans, grown only when a region outgrows it
};

class TDrawRules {
  public:
    explicit TDrawRules(TDrawHost* memo = nullptr) : Memo(memo) {}
    TDrawRules(const TDrawRules&) = delete;
    TDrawRules& operator=(const TDrawRules&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    TColorRule& Items(int index) { return *items_.at(static_cast<std::size_t>(index)); }
    const TColorRule& Items(int index) const { return *items_.at(static_cast<std::size_t>(index)); }
    // A new rule with the defaults, at the end.
    TColorRule& Add();
    void Clear() { items_.clear(); }
    // Replaces the rules by copies of source's (through TColorRule::Assign).
    void Assign(const TDrawRules& source);

    // Parses every rule while NeedsPrepare is set; called before every paint of colours.
    void Prepare();

    TDrawHost* const Memo;
    bool NeedsPrepare = true;

  private:
    std::vector<std::unique_ptr<TColorRule>> items_;
};
