// The %% directives: definitions, the one-line capture, conditional sections, and the markers
// written when one of them is malformed.
#include <algorithm>
#include <string>

#include "preprocessor/line_end.h"
#include "preprocessor/mac.h"

// A cursor over a span's text with the few moves the directives need.
class SpanReader {
  public:
    // The tag of a conditional directive written without one.
    static constexpr char kNoTag = '_';

    SpanReader(std::string_view text, std::size_t position) : text_(text), at_(position) {}

    bool AtEnd() const { return at_ >= text_.size(); }
    bool AtCrOrEnd() const { return AtEnd() || line_end::IsReturn(text_[at_]); }
    bool AtSpace() const { return !AtEnd() && text_[at_] == ' '; }
    // The character after the directive word, or kNoTag when that is a space, a CR or the end.
    char Tag() const { return AtCrOrEnd() || AtSpace() ? kNoTag : text_[at_]; }

    void SkipSpaces() {
        while (AtSpace()) ++at_;
    }
    void SkipOne() {
        if (!AtEnd()) ++at_;
    }
    // Up to the next space, CR or the end; the space or CR that ends the word is consumed.
    std::string_view TakeWord() {
        const std::size_t start = at_;
        while (!AtCrOrEnd() && !AtSpace()) ++at_;
        const std::string_view word = text_.substr(start, at_ - start);
        SkipOne();
        return word;
    }
    std::string_view Rest() const { return AtEnd() ? std::string_view() : text_.substr(at_); }
    std::string_view RestWithoutCr() const { return line_end::WithoutReturn(Rest()); }

  private:
    std::string_view text_;
    std::size_t at_;
};

namespace {

std::string Joined(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (std::string_view piece : pieces) text += piece;
    return text;
}

constexpr std::string_view kEndLdef = "endldef";
constexpr std::string_view kDefine = "define";
constexpr std::string_view kLdef = "ldef";
constexpr std::string_view kIfEq = "ifeq";
constexpr std::string_view kIfNeq = "ifneq";
constexpr std::string_view kIfDef = "ifdef";
constexpr std::string_view kIfNdef = "ifndef";
constexpr std::string_view kEndIf = "endif";
// No span shorter than the shortest word can be a directive.
constexpr std::size_t kShortestWord =
    std::min({kEndLdef.size(), kDefine.size(), kLdef.size(), kIfEq.size(), kIfNeq.size(),
              kIfDef.size(), kIfNdef.size(), kEndIf.size()});

}  // namespace

// The steps of the commonest directives (definitions, conditions and their ends), marked
// always_inline below, are built into DoDirective: they run for most lines of a macro, and each
// is called from one or two places, so that such a directive costs one call instead of four.
bool TMac::DoDirective(std::string_view text, bool atLineStart, bool lineEnd) {
    // The words are plain prefixes and none is a prefix of another, so the first letters pick
    // the only candidate; most spans are key references, turned away by the first letter. The
    // commonest words of a letter are tried first.
    if (text.size() < kShortestWord) return false;
    switch (text[0]) {
        case 'e':
            if (text.starts_with(kEndIf)) {
                DoEndIf(text);
            } else if (text.starts_with(kEndLdef)) {
                DoEndLdef(text, lineEnd);
            } else {
                return false;
            }
            return true;
        case 'd':
            if (!text.starts_with(kDefine)) return false;
            DoDefine(text, lineEnd);
            return true;
        case 'l':
            if (!text.starts_with(kLdef)) return false;
            DoLdef(text, atLineStart, lineEnd);
            return true;
        case 'i':
            if (text.starts_with(kIfDef)) {
                DoIfDef(text, kIfDef.size(), true);
            } else if (text.starts_with(kIfNdef)) {
                DoIfDef(text, kIfNdef.size(), false);
            } else if (text.starts_with(kIfEq)) {
                DoIfEq(text, kIfEq.size(), true);
            } else if (text.starts_with(kIfNeq)) {
                DoIfEq(text, kIfNeq.size(), false);
            } else {
                return false;
            }
            return true;
        default:
            return false;
    }
}

void TMac::AbandonCapture(std::string_view marker) {
    Defining = false;
    EmitMarker(Joined({marker, DefKey, " WAS NOT ENDDEF'D->"}), false);
}

[[gnu::always_inline]] inline bool TMac::ReadKey(SpanReader& span, std::string_view& key,
                                                 std::string_view badKey, bool lineEnd) {
    // The key must follow the word after a space; without one, the marker takes the rest.
    if (span.AtSpace()) {
        span.SkipSpaces();
        if (!span.AtCrOrEnd()) {
            key = span.TakeWord();
            return true;
        }
    }
    EmitMarker(Joined({badKey, span.Rest()}), lineEnd);
    return false;
}

[[gnu::always_inline]] inline void TMac::DoDefine(std::string_view text, bool lineEnd) {
    if (Defining) AbandonCapture("<-DEFINE, BUT PREVIOUS DEFINE ");
    SpanReader span(text, kDefine.size());
    std::string_view key;
    if (!ReadKey(span, key, "<-BAD KEY ", lineEnd)) return;
    span.SkipSpaces();
    if (Active) Define(key, span.RestWithoutCr());
}

void TMac::DoLdef(std::string_view text, bool atLineStart, bool lineEnd) {
    if (Defining) AbandonCapture("<-LDEFINE, BUT PREVIOUS DEFINE ");
    SpanReader span(text, kLdef.size());
    std::string_view key;
    if (!ReadKey(span, key, "<-BAD LKEY ", lineEnd)) return;
    span.SkipSpaces();
    if (!span.AtCrOrEnd()) {
        EmitMarker(Joined({"<-BAD LDEF ", key, " HAD VALUE ", span.Rest()}), lineEnd);
        return;
    }
    if (!atLineStart) {
        EmitMarker(Joined({"<-BAD LDEF ", key, " NOT ON OWN LINE", span.Rest()}), lineEnd);
        return;
    }
    // The capture opens in a switched-off section too, so that its end is found there as well.
    Overwrite(DefKey, key);
    Defining = true;
    DefLines = 0;
    DefValue.clear();
}

void TMac::DoEndLdef(std::string_view text, bool lineEnd) {
    const bool wasDefining = Defining;
    Defining = false;
    SpanReader span(text, kEndLdef.size());
    std::string_view key;
    if (!ReadKey(span, key, "<-BAD ENDKEY ", lineEnd)) return;
    const std::string_view rest = span.Rest();
    if (!wasDefining) {
        EmitMarker(Joined({"<-ENDDEF BUT NOT DEFINING->", rest}), lineEnd);
        return;
    }
    if (key != DefKey) {
        EmitMarker(Joined({"<-ENDDEF ", key, " BUT WANTED ", DefKey, "->", rest}), lineEnd);
        return;
    }
    if (DefLines == 0) {
        EmitMarker(Joined({"<-ENDDEF ", key, " PREMATURE->", rest}), lineEnd);
        return;
    }
    if (DefLines > 1) {
        EmitMarker(Joined({"<-ENDDEF ", key, " TOO MANY LINES :", DefValue,
                           ": lines=", std::to_string(DefLines), "->", rest}),
                   lineEnd);
    }
    if (Active) Define(DefKey, DefValue);
}

[[gnu::always_inline]] inline void TMac::DoIfDef(std::string_view text, std::size_t wordLength,
                                                 bool positive) {
    SpanReader span(text, wordLength);
    const char tag = span.Tag();
    span.SkipOne();
    span.SkipSpaces();
    IfDef(positive, tag, span.RestWithoutCr());
}

void TMac::DoIfEq(std::string_view text, std::size_t wordLength, bool positive) {
    SpanReader span(text, wordLength);
    const char tag = span.Tag();
    span.SkipOne();
    span.SkipSpaces();
    const std::string_view key = span.TakeWord();
    span.SkipSpaces();
    IfEq(positive, tag, span.RestWithoutCr(), key);
}

[[gnu::always_inline]] inline void TMac::DoEndIf(std::string_view text) {
    EndIf(SpanReader(text, kEndIf.size()).Tag());
}

[[gnu::always_inline]] inline std::string_view TMac::ConditionValue(std::string_view key) {
    if (!Active) return kSwitchedOff;  // in switched-off text: never looked up
    const std::string_view value = Lookup(key);
    if (value.starts_with(kUnknownCondition)) {
        EmitMarker(Joined({"<-UNKNOWN COND ", key, "->"}), false);
        return {};
    }
    return value;
}

[[gnu::always_inline]] inline void TMac::IfDef(bool positive, char tag, std::string_view key) {
    PushLevel(ConditionValue(key).empty() != positive, tag);
}

void TMac::IfEq(bool positive, char tag, std::string_view value, std::string_view key) {
    PushLevel((ConditionValue(key) == value) == positive, tag);
}

// Swaps rather than assignments: every link moved here is known to be empty, and a swap
// spares the check for a record to free that an assignment makes.
[[gnu::always_inline]] inline void TMac::PushLevel(bool condition, char tag) {
    const bool active = IfStack ? condition && IfStack->Active : condition;
    std::unique_ptr<tagIfLevel> level;
    level.swap(FreeLevels);
    if (level) {
        FreeLevels.swap(level->Next);
    } else {
        level = std::make_unique<tagIfLevel>();
    }
    level->Active = active;
    level->Tag = tag;
    level->Next.swap(IfStack);
    IfStack.swap(level);
    Active = active;
}

[[gnu::always_inline]] inline void TMac::PopLevel() {
    std::unique_ptr<tagIfLevel> level;
    level.swap(IfStack);
    IfStack.swap(level->Next);
    level->Next.swap(FreeLevels);
    FreeLevels.swap(level);
}

[[gnu::always_inline]] inline void TMac::EndIf(char tag) {
    if (IfStack && IfStack->Tag == tag) {
        PopLevel();
        Active = IfStack ? IfStack->Active : true;
        return;
    }
    // An unmatched end is shown even in switched-off text, then switches output off.
    Active = true;
    if (!IfStack) {
        EmitMarker(Joined({"<-EXTRA END ", std::string_view(&tag, 1), " NO IFS->"}), false);
    } else {
        EmitMarker(Joined({"<-ENDIF ", std::string_view(&tag, 1), ", WANTED ",
                           std::string_view(&IfStack->Tag, 1), "->"}),
                   false);
    }
    Active = false;
}
