/*
 * Turns the text lists of colour rules into the tables that matching reads. A setter stores one
 * list and parses it at once, while Prepare has the rules of a collection parse again, which picks
 * up a list loaded unparsed or a default colour changed since. A rule takes its descriptor host
 * from the collection that creates it.
 */
#include "colormemo/colorrules.h"

void TDrawHost::SetColorLimMax(int value) {
    if (value == ColorLimMax()) return;
    // The old storage goes first, so the new records all start value-initialised, and a span taken
    // earlier from Descriptors is no longer valid.
    descriptors_.clear();
    descriptors_.shrink_to_fit();
    if (value > 0) descriptors_.resize(static_cast<std::size_t>(value));
}

TColorRule::TColorRule(TDrawRules* collection)
    : memo_(collection != nullptr ? collection->Memo : nullptr) {}

void TColorRule::SetKeywords(TRuleLines lines) {
    keywords_ = std::move(lines);
    keywordTable_ = ParseKeywords(keywords_, DefKeyColor, KeyCase);
}

void TColorRule::SetKeyBegEndLst(TRuleLines lines) {
    keyBegEndLst_ = std::move(lines);
    begEndMarkers_ = ParseBegEndList(keyBegEndLst_, DefKeyColor);
}

void TColorRule::SetKeyLineEndLst(TRuleLines lines) {
    keyLineEndLst_ = std::move(lines);
    lineEndMarkers_ = ParseLineEndList(keyLineEndLst_, DefKeyColor);
}

void TColorRule::Assign(const TColorRule& source) {
    if (&source == this) return;
    KeyDrawingType = source.KeyDrawingType;
    ZOrder = source.ZOrder;
    KeyMaxHeight = source.KeyMaxHeight;
    KeyCase = source.KeyCase;
    Enabled = source.Enabled;
    PartWord = source.PartWord;
    DefKeyColor = source.DefKeyColor;
    KeyBrushColor = source.KeyBrushColor;
    // The setters parse with this rule's own DefKeyColor and KeyCase, so both must be copied
    // before them.
    SetKeywords(source.keywords_);
    SetKeyLineEndLst(source.keyLineEndLst_);
    SetKeyBegEndLst(source.keyBegEndLst_);
}

bool TColorRule::ParseLists() {
    begEndMarkers_ = ParseBegEndList(keyBegEndLst_, DefKeyColor);
    bool hasLines = !keyBegEndLst_.empty();
    if (KeyDrawingType == dtKeyShow) {
        keywordTable_ = ParseKeywords(keywords_, DefKeyColor, KeyCase);
        hasLines = hasLines || !keywords_.empty();
    }
    if (KeyDrawingType == dtBeginLineEnd) {
        lineEndMarkers_ = ParseLineEndList(keyLineEndLst_, DefKeyColor);
        hasLines = hasLines || !keyLineEndLst_.empty();
    }
    return hasLines;
}

const TMarkerTable& TColorRule::Markers() const {
    return KeyDrawingType == dtBeginLineEnd ? lineEndMarkers_ : begEndMarkers_;
}

TColorRule& TDrawRules::Add() {
    items_.push_back(std::make_unique<TColorRule>(this));
    return *items_.back();
}

void TDrawRules::Assign(const TDrawRules& source) {
    // Clearing would destroy the very rules about to be copied.
    if (&source == this) return;
    items_.clear();
    for (const auto& rule : source.items_) Add().Assign(*rule);
}

// While some parsed list holds a line, calls alternate: the first parses and clears the flag, the
// second only sets it again, the third parses. With no lines the flag stays set and each call
// parses.
void TDrawRules::Prepare() {
    if (!NeedsPrepare) {
        NeedsPrepare = true;
        return;
    }
    bool anyLines = false;
    for (const auto& rule : items_)
        if (rule->ParseLists()) anyLines = true;
    NeedsPrepare = !anyLines;
}
