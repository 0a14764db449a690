// How each drawing type finds its spans in a region.
#include <gtest/gtest.h>

#include "colormemo/colorrules.h"
#include "span_testing.h"
#include "support/case_name.h"

namespace {

// The text is passed as a region that starts at offset 0, so the offsets in the spans index the
// same text that Shown reads them back from.
std::vector<ShownSpan> Find(TColorRule& rule, std::string_view text) {
    TKeyDescrList spans;
    rule.FindSpans(text, 0, spans);
    return Shown(text, spans);
}

TColorRule LineEndRule(TRuleLines lines) {
    TColorRule rule;
    rule.KeyDrawingType = dtBeginLineEnd;
    rule.SetKeyLineEndLst(std::move(lines));
    return rule;
}

// KeyDrawingType keeps its initial value here, so the tests built on this helper also depend on a
// new rule being one that pairs begin and end markers.
TColorRule BeginEndRule(TRuleLines lines) {
    TColorRule rule;
    rule.SetKeyBegEndLst(std::move(lines));
    return rule;
}

TColorRule KeywordRule(TRuleLines words, bool partWord, bool keyCase = false) {
    TColorRule rule;
    rule.KeyDrawingType = dtKeyShow;
    rule.PartWord = partWord;
    rule.KeyCase = keyCase;
    rule.SetKeywords(std::move(words));
    return rule;
}

// Both markers match at offset 0 and the list order decides, not the length: with "%%" first,
// "%%ifdef" loses. A marker therefore has to stand before its own prefixes to get its colour.
TEST(LineEndSpans, EqualPositionsGoToTheEarlierEntry) {
    TColorRule blueFirst = LineEndRule({"%%ifdef;blue", "%%;green"});
    EXPECT_EQ(Find(blueFirst, "%%ifdef x"), (std::vector<ShownSpan>{{"%%ifdef x", clBlue}}));
    TColorRule greenFirst = LineEndRule({"%%;green", "%%ifdef;blue"});
    EXPECT_EQ(Find(greenFirst, "%%ifdef x"), (std::vector<ShownSpan>{{"%%ifdef x", clGreen}}));
}

// "%%" at 2 comes before "--" at 7 and takes the rest of the line, so that "--" opens nothing. The
// span stops before the CR LF; the last line has no line break and runs to the end of the text.
TEST(LineEndSpans, FromTheMarkerToTheLineEndOncePerLine) {
    TColorRule rule = LineEndRule({"%%;green", "--;blue"});
    EXPECT_EQ(Find(rule, "a %% b -- c\r\nplain\r\n-- last"),
              (std::vector<ShownSpan>{{"%% b -- c", clGreen}, {"-- last", clBlue}}));
}

// "skipped" and its line break take 9 characters, so "%%x", at 0 to 2 in the region, is reported
// as 9 to 11. EndPos and RangeEnd are inclusive: they name the last character, not the one behind
// it.
TEST(LineEndSpans, OffsetsCountFromTheRegionStart) {
    TColorRule rule = LineEndRule({"%%;green"});
    const std::string text = "skipped\r\n%%x\r\n";
    TKeyDescrList spans;
    rule.FindSpans(std::string_view(text).substr(9), 9, spans);
    ASSERT_EQ(spans.Count(), 1);
    EXPECT_EQ(spans[0].BegPos, 9);
    EXPECT_EQ(spans[0].EndPos, 11);
    EXPECT_EQ(spans.RangeBeg(), 9);
    EXPECT_EQ(spans.RangeEnd(), 11);
}

// The "%" at 2 closes the first span and is not used again as a begin marker; otherwise " and "
// would be coloured as well.
TEST(BeginEndSpans, PairsMarkersAndMayCrossLines) {
    TColorRule rule = BeginEndRule({"%;%;blue"});
    EXPECT_EQ(Find(rule, "%a% and %b%"),
              (std::vector<ShownSpan>{{"%a%", clBlue}, {"%b%", clBlue}}));
    EXPECT_EQ(Find(rule, "x %a\r\nb% y"), (std::vector<ShownSpan>{{"%a\r\nb%", clBlue}}));
    TColorRule comments = BeginEndRule({"(*;*);green"});
    // The end is searched from the second character, so the markers may share one.
    EXPECT_EQ(Find(comments, "(*)*)"), (std::vector<ShownSpan>{{"(*)", clGreen}}));
}

// The search goes on after the end marker's first character, not after the whole marker.
TEST(BeginEndSpans, ABeginMarkerInsideTheEndMarkerOpensTheNextSpan) {
    // The first "<" finds "><" at 2, which gives 0 to 3. The search resumes at 3, so the "<" there
    // ends one span and begins the next, 3 to 6. The "<" at 6 then has no end.
    TColorRule rule = BeginEndRule({"<;><;red"});
    EXPECT_EQ(Find(rule, "<a><b><"), (std::vector<ShownSpan>{{"<a><", clRed}, {"<b><", clRed}}));
}

TEST(BeginEndSpans, MissingEndStopsTheRuleKeepingEarlierSpans) {
    TColorRule percent = BeginEndRule({"%;%;blue"});
    EXPECT_TRUE(Find(percent, "50% done").empty());
    // After "<a>", the earliest begin marker is the "%" at 5. It has no partner, and that ends the
    // whole scan: the complete "<b>" behind it is not found, even though it belongs to another
    // entry.
    TColorRule two = BeginEndRule({"<;>;red", "%;%;blue"});
    EXPECT_EQ(Find(two, "<a> 5% <b>"), (std::vector<ShownSpan>{{"<a>", clRed}}));
}

// The entry without a semicolon cuts the list short, so "%x%" stays uncoloured although its own
// entry is well formed.
TEST(BeginEndSpans, EntriesBehindAnEmptyOneAreNeverUsed) {
    TColorRule rule = BeginEndRule({"<;>;red", "no semicolon", "%;%;blue"});
    EXPECT_EQ(Find(rule, "%x% <y>"), (std::vector<ShownSpan>{{"<y>", clRed}}));
}

// An empty end marker does not match at once, so each "x" opens a span that is not closed and
// nothing is added.
TEST(BeginEndSpans, EmptyEndMarkerIsNeverFound) {
    TColorRule rule = BeginEndRule({"x;"});
    EXPECT_TRUE(Find(rule, "x x x").empty());
}

struct LetterCase {
    const char* name;
    const char* text;
    bool wholeWordMatches;
};

class KeywordLetterRule : public testing::TestWithParam<LetterCase> {};

// Each text holds "END" once, so the part-word rule finds one span in every row and the count
// alone tells the two rules apart. Digits, brackets, spaces and the backtick leave a word whole; a
// letter or "@" next to it does not.
TEST_P(KeywordLetterRule, WholeWordsUnlessPartWord) {
    TColorRule whole = KeywordRule({"END;blue"}, false);
    TColorRule part = KeywordRule({"END;blue"}, true);
    const auto found = [](TColorRule& rule, std::string_view text) {
        TKeyDescrList spans;
        rule.FindSpans(text, 0, spans);
        return spans.Count();
    };
    EXPECT_EQ(found(whole, GetParam().text), GetParam().wholeWordMatches ? 1 : 0);
    EXPECT_EQ(found(part, GetParam().text), 1);
}

// "@" and "`" stand just inside and just outside the letter codes, as "[" does.
INSTANTIATE_TEST_SUITE_P(Letters, KeywordLetterRule,
                         testing::Values(LetterCase{"LetterAfter", "ENDIF", false},
                                         LetterCase{"AtSignBefore", "@END", false},
                                         LetterCase{"DigitAfter", "END1", true},
                                         LetterCase{"InParentheses", "(END)", true},
                                         LetterCase{"Alone", "END", true},
                                         LetterCase{"SpaceBefore", "x END", true},
                                         LetterCase{"BracketBefore", "[END", true},
                                         LetterCase{"BacktickAfter", "END`", true}),
                         testing_support::CaseName());

// Folding works on the comparison only: the span shows the text's own "End". With KeyCase set,
// "END end" yields just the second word. The last member of ShownSpan is the keyword flag.
TEST(KeywordSpans, CaseFoldedUnlessKeyCase) {
    TColorRule folded = KeywordRule({"end;blue"}, false);
    EXPECT_EQ(Find(folded, "End"), (std::vector<ShownSpan>{{"End", clBlue, 0, true}}));
    TColorRule exact = KeywordRule({"end;blue"}, false, true);
    EXPECT_TRUE(Find(exact, "End END").empty());
    EXPECT_EQ(Find(exact, "END end"), (std::vector<ShownSpan>{{"end", clBlue, 0, true}}));
}

// "aa" matches at 0, and the match at 1 would overlap it, so it is dropped. Spans are listed in
// keyword order, not by position: "%" at 10 comes before "--CALL" at 4.
TEST(KeywordSpans, OneKeywordNeverOverlapsItselfButKeywordsOverlapEachOther) {
    TColorRule rule = KeywordRule({"aa;blue", "%;green", "--Call;purple"}, true);
    EXPECT_EQ(Find(rule, "aaa --CALL%"), (std::vector<ShownSpan>{{"aa", clBlue, 0, true},
                                                                 {"%", clGreen, 0, true},
                                                                 {"--CALL", clPurple, 0, true}}));
}

TEST(KeywordSpans, SpansCarryTheRuleZOrder) {
    // A keyword entry without a semicolon is still searched, unlike a begin and end entry without
    // one.
    TColorRule rule = KeywordRule({"x"}, true);
    rule.ZOrder = 9;
    TKeyDescrList spans;
    rule.FindSpans("x", 0, spans);
    ASSERT_EQ(spans.Count(), 1);
    EXPECT_EQ(spans[0].ZOrder, 9);
}

// A paint that shows only stretches of its text keeps the spans that reach into them, and the
// same ones that a paint keeping everything finds there: keywords are then searched in the shown
// stretches only, unless a keyword may overlap itself, whose matches depend on all before.
struct ShownOnlyCase {
    const char* name;
    std::string text;
    TRuleLines keywords;
    bool partWord;
    // Offsets into text, with end exclusive, whereas the EndPos of a span is inclusive.
    std::vector<TShownStretch> shown;
};

class KeywordsShownOnly : public testing::TestWithParam<ShownOnlyCase> {};

TEST_P(KeywordsShownOnly, KeepTheSpansOfAWholeScanThatReachIntoTheShownStretches) {
    const ShownOnlyCase& c = GetParam();
    TColorRule rule = KeywordRule(c.keywords, c.partWord);
    TKeyDescrList all;
    rule.FindSpans(c.text, 0, all);
    std::vector<TKeyDescr> expected;
    // The condition mixes both conventions, hence "<" at one side and ">=" at the other. For the
    // stretch 4 to 11, "--Call" at 0 to 5 counts because 5 >= 4, and the one at 9 to 14 because 9
    // < 11.
    for (int i = 0; i < all.Count(); ++i)
        for (const TShownStretch& stretch : c.shown)
            if (all[i].BegPos < stretch.end && all[i].EndPos >= stretch.begin) {
                expected.push_back(all[i]);
                // A span that reaches into two stretches is expected once: in "ab ab ab", the
                // match at 3 to 4 touches both {0, 4} and {4, 8}.
                break;
            }
    TKeyDescrList shownOnly;
    // The stretches have to be in the list before FindSpans runs. The rule still gets the whole
    // text, since characters outside a stretch decide whether a word is whole.
    shownOnly.Clear(c.shown);
    rule.FindSpans(c.text, 0, shownOnly);
    std::vector<TKeyDescr> kept;
    for (int i = 0; i < shownOnly.Count(); ++i) kept.push_back(shownOnly[i]);
    EXPECT_EQ(kept, expected);
    // Keeps a row from passing merely because both lists are empty.
    EXPECT_FALSE(expected.empty());
}

// In "aaaaa" the pairs of "aa" are 0 to 1 and 2 to 3; a search begun at 1 would report 1 to 2
// instead. In "ababababa", "abab" likewise lies at 0 and 4, and starting late could find it at 2.
INSTANTIATE_TEST_SUITE_P(
    Stretches, KeywordsShownOnly,
    testing::Values(
        ShownOnlyCase{
            "ReachingInFromEitherSide", "--Call x --Call", {"--Call;purple"}, true, {{4, 11}}},
        ShownOnlyCase{"WholeWordJudgedByCharactersOutside",
                      "xEND END ENDx",
                      {"END"},
                      false,
                      {{1, 4}, {5, 8}, {9, 12}}},
        ShownOnlyCase{
            "AdjacentStretchesFindAMatchOnce", "ab ab ab", {"ab"}, true, {{0, 4}, {4, 8}}},
        ShownOnlyCase{
            "SelfOverlappingKeywordPairsFromTheStart", "aaaaa", {"aa", "a;red"}, true, {{2, 3}}},
        ShownOnlyCase{"PeriodicKeyword", "ababababa", {"abab"}, true, {{5, 6}}},
        ShownOnlyCase{"CaseFolded", "x End y end", {"END"}, false, {{8, 11}}}),
    testing_support::CaseName());

// A begin and end rule followed by an event rule on one host, so that the tests can check what the
// handler adds to a list that already holds spans.
class EventSpans : public testing::Test {
  protected:
    EventSpans() : rules(&host) {
        TColorRule& earlier = rules.Add();
        earlier.SetKeyBegEndLst({"<;>;red"});
        TColorRule& event = rules.Add();
        event.KeyDrawingType = dtEventDraw;
        event.ZOrder = 5;
    }
    // The rules share one list and run in order. Each sees only the text from fromPos on but
    // reports offsets in the whole text, so Shown gets the uncut text.
    std::vector<ShownSpan> FindAll(std::string_view text, int fromPos = 0) {
        TKeyDescrList spans;
        for (int i = 0; i < rules.Count(); ++i)
            rules.Items(i).FindSpans(text.substr(static_cast<std::size_t>(fromPos)), fromPos,
                                     spans);
        return Shown(text, spans);
    }
    // Declared before rules, which takes its address: the host is then built first and destroyed
    // last.
    TDrawHost host;
    TDrawRules rules;
};

// ColorLimMax is not set here, so there is no descriptor array to fill and the handler is not
// called at all.
TEST_F(EventSpans, NothingWithoutDescriptorsAndEarlierSpansStay) {
    bool called = false;
    host.OnDraw = [&](TColorRule&, std::string_view, std::span<TKeyDescr>, int&) { called = true; };
    EXPECT_EQ(FindAll("<a> b"), (std::vector<ShownSpan>{{"<a>", clRed}}));
    EXPECT_FALSE(called);
}

// The region starts at 6, so the handler's 0 to 1 becomes 6 to 7, "ab", and its 3 becomes 9, "c".
// A ZOrder of 0 takes the rule's 5, while 200 stays.
TEST_F(EventSpans, HandlerSpansRelativeToTheRegionAndLimitedToColorLimMax) {
    host.SetColorLimMax(2);
    host.Descriptors()[1] = {7, 7, clBlue, 1, 1};  // stale from an earlier paint
    std::string seen;
    host.OnDraw = [&](TColorRule& sender, std::string_view fromPos, std::span<TKeyDescr> a,
                      int& itemsCount) {
        EXPECT_EQ(&sender, &rules.Items(1));
        EXPECT_EQ(itemsCount, 0);
        EXPECT_EQ(a.size(), 2u);
        // The descriptors are cleared before the call, so a handler cannot pass on entries left
        // from an earlier paint.
        EXPECT_EQ(a[1], (TKeyDescr{0, 0, 0, 0, 0}));
        seen = fromPos;
        a[0] = {0, 1, clGreen, 0, 0};
        a[1] = {3, 3, clBlue, 200, 0};
        itemsCount = 3;  // more than the array holds
    };
    EXPECT_EQ(FindAll("line\r\nab cd", 6),
              (std::vector<ShownSpan>{{"ab", clGreen, 5}, {"c", clBlue, 200}}));
    EXPECT_EQ(seen, "ab cd");
}

// The handler fills a[0], yet the count decides what is taken over, and -1 is treated like 0.
TEST_F(EventSpans, NegativeItemsCountAddsNothing) {
    host.SetColorLimMax(1);
    host.OnDraw = [](TColorRule&, std::string_view, std::span<TKeyDescr> a, int& itemsCount) {
        a[0] = {0, 0, clBlue, 0, 0};
        itemsCount = -1;
    };
    EXPECT_EQ(FindAll("<a> x"), (std::vector<ShownSpan>{{"<a>", clRed}}));
}

}  // namespace
