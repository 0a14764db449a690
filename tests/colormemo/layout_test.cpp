// The decisions of a paint: region, spans, merge, runs and the pieces they are drawn in.
#include <gtest/gtest.h>

#include "colormemo/colorlayout.h"
#include "fake_lines.h"
#include "span_testing.h"
#include "support/case_name.h"

namespace {

const std::vector<std::string> kFiveLines{"a", "bb", "ccc", "dddd", "e"};  // starts 0 3 7 12 18

// The expected region is its first line, the offset where that line starts, and the offset just
// behind its last character.
struct RegionCase {
    const char* name;
    int firstVisible;
    int fullyVisible;
    bool caretLineOnly;
    int selStart;
    int keyMaxHeight;
    TPaintRegion expected;
};

class PaintRegionTable : public testing::TestWithParam<RegionCase> {};

// The region is found without any rule; keyMaxHeight stands for the number of lines that a span
// may cover.
TEST_P(PaintRegionTable, Region) {
    const RegionCase& c = GetParam();
    const FakeLines lines(kFiveLines, c.firstVisible, c.fullyVisible);
    TPaintInput input;
    input.firstVisibleLine = c.firstVisible;
    input.caretLineOnly = c.caretLineOnly;
    input.selStart = c.selStart;
    EXPECT_EQ(FindPaintRegion(lines, input, c.keyMaxHeight), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Regions, PaintRegionTable,
    testing::Values(RegionCase{"PartlyVisibleLineIsLeftOut", 0, 3, false, 0, 1, {0, 0, 12}},
                    RegionCase{"AllVisibleEndsAtLastCharacter", 0, 5, false, 0, 1, {0, 0, 19}},
                    RegionCase{"StartsKeyMaxHeightMinusOneAbove", 2, 2, false, 0, 2, {1, 3, 18}},
                    RegionCase{"NeverAboveTheFirstLine", 2, 2, false, 0, 9, {0, 0, 18}},
                    RegionCase{"HeightBelowOneStartsAtTheFirstLine", 2, 2, false, 0, 0, {2, 7, 18}},
                    RegionCase{"CaretLineOnly", 0, 5, true, 8, 1, {2, 7, 10}},
                    RegionCase{"CaretLineWithLinesAbove", 0, 5, true, 8, 2, {1, 3, 10}},
                    RegionCase{"CaretLineOutOfViewIsNotColoured", 3, 2, true, 8, 1, {2, 7, 7}}),
    testing_support::CaseName());

TEST(PaintRegion, ReadsOnlyTheRegionsLines) {
    const FakeLines lines(std::vector<std::string>(1000, "line"), 500, 10);
    TDrawRules rules;
    rules.Add().SetKeyBegEndLst({"<;>"});
    TPaintInput input;
    input.firstVisibleLine = 500;
    TColorLayout layout;
    layout.Compute(lines, input, rules, THotSpot{});
    EXPECT_EQ(lines.linesRead, 10);
    EXPECT_EQ(layout.Region().fromPos, 500 * 6);
    EXPECT_EQ(layout.Text().size(), 10u * 6);
}

// Computes a paint over lines that are all visible.
class Merge : public testing::Test {
  protected:
    // Rules, input and hot spot are read at this call, so they are set first and stay for the next
    // one. The lines are replaced each time, and any shownColumns put on the old ones are lost.
    std::vector<ShownSpan> Runs(std::vector<std::string> text) {
        lines = std::make_unique<FakeLines>(std::move(text), 0, 100);
        layout.Compute(*lines, input, rules, hotSpot);
        return Shown(lines->Text(), layout.Runs());
    }
    // The index refers to the runs of the latest Compute. The pieces are given by line and column,
    // while the runs themselves use text offsets.
    std::vector<TDrawPiece> PiecesOf(int run, bool keyDrawing = false) {
        std::vector<TDrawPiece> pieces;
        layout.Pieces(layout.Runs()[run], keyDrawing, pieces);
        return pieces;
    }
    // PartWord is on, so keywords match inside longer words. The returned rule can be changed
    // until the next Compute.
    TColorRule& AddKeywords(TRuleLines words, std::uint8_t zOrder = 0) {
        TColorRule& rule = rules.Add();
        rule.KeyDrawingType = dtKeyShow;
        rule.PartWord = true;
        rule.ZOrder = zOrder;
        rule.SetKeywords(std::move(words));
        return rule;
    }
    TColorRule& AddBeginEnd(TRuleLines markers, std::uint8_t zOrder = 0) {
        TColorRule& rule = rules.Add();
        rule.ZOrder = zOrder;
        rule.SetKeyBegEndLst(std::move(markers));
        return rule;
    }

    TDrawRules rules;
    THotSpot hotSpot;
    TPaintInput input;
    std::unique_ptr<FakeLines> lines;
    TColorLayout layout;
};

// The keyword comes later but has ZOrder 0 against 1, so it does not take the middle cell and the
// red run stays whole.
TEST_F(Merge, HigherZOrderWinsWhateverTheOrder) {
    AddBeginEnd({"<;>;red"}, 1);
    AddKeywords({"a;blue"});
    EXPECT_EQ(Runs({"<a>"}), (std::vector<ShownSpan>{{"<a>", clRed, 1}}));
}

// Both have ZOrder 0, so the rule added last takes the cell of "a" and cuts the red span into two
// runs.
TEST_F(Merge, LaterSpanWinsATie) {
    AddBeginEnd({"<;>;red"});
    AddKeywords({"a;blue"});
    EXPECT_EQ(Runs({"<a>"}),
              (std::vector<ShownSpan>{{"<", clRed}, {"a", clBlue, 0, true}, {">", clRed}}));
}

// "ab" at 0 and "cd" at 2 touch and look alike, so they become one run although two keywords made
// them. The uncoloured space at 4 keeps the next "ab" apart.
TEST_F(Merge, EqualNeighboursJoinAndGapsSplit) {
    AddKeywords({"ab;blue", "cd;blue"});
    EXPECT_EQ(Runs({"abcd ab"}),
              (std::vector<ShownSpan>{{"abcd", clBlue, 0, true}, {"ab", clBlue, 0, true}}));
}

// The selection covers offsets 3 to 5 and wins over the keyword there. Its run exists only to keep
// those cells free: it gives no pieces, so its colour is not drawn. The rest of the keyword,
// "teForm", is one piece at column 6, whose kind depends on keyDrawing.
TEST_F(Merge, SelectionStaysUnpaintedAndSplitsAKeyword) {
    AddKeywords({"--CreateForm;purple"});
    input.selStart = 3;
    input.selLength = 3;  // "rea"
    EXPECT_EQ(Runs({"--CreateForm=TForm1"}),
              (std::vector<ShownSpan>{{"--C", clPurple, 0, true},
                                      {"rea", clRed, kZSelection},
                                      {"teForm", clPurple, 0, true}}));
    EXPECT_TRUE(PiecesOf(1).empty());
    EXPECT_EQ(PiecesOf(2), (std::vector<TDrawPiece>{{0, 6, 6, TRunKind::Text}}));
    EXPECT_EQ(PiecesOf(2, true), (std::vector<TDrawPiece>{{0, 6, 6, TRunKind::Keyword}}));
}

// The selection runs over 4998 characters, but its run is clipped to the region, 2500 to 2549. It
// also covers every "x" there, so no keyword run is left.
TEST_F(Merge, SelectionFarOutsideTheViewCostsNoCellsBeyondIt) {
    AddKeywords({"x;blue"});
    lines = std::make_unique<FakeLines>(std::vector<std::string>(1000, "x y"), 500, 10);
    input.firstVisibleLine = 500;
    input.selStart = 0;
    input.selLength = 1000 * 5 - 2;  // everything
    layout.Compute(*lines, input, rules, hotSpot);
    ASSERT_EQ(layout.Runs().Count(), 1);
    EXPECT_EQ(layout.Runs()[0].BegPos, layout.Region().fromPos);
    EXPECT_EQ(layout.Runs()[0].EndPos, layout.Region().endOffset - 1);
    EXPECT_EQ(layout.Runs()[0].ZOrder, kZSelection);
}

// A view that shows a few columns of a long line costs runs and cells for those columns only,
// coloured as a view of the whole line would colour them.
TEST_F(Merge, ALongLineCutByTheViewGivesOnlyTheRunsShown) {
    AddBeginEnd({"%;%;blue"});
    AddKeywords({"%;green", "word;purple"});
    std::string line;
    // Each round adds 9 characters, so column 45000 is a "%" that opens a pair, and the view
    // begins one column later, inside that pair.
    for (int i = 0; i < 10000; ++i) line += "%a% word ";
    lines = std::make_unique<FakeLines>(std::vector<std::string>{"x", line, "y"}, 0, 3);
    lines->shownColumns[1] = {45001, 45010};  // "a% word %"
    input.wantTabs = true;
    layout.Compute(*lines, input, rules, hotSpot);
    // "a" is blue although its opening "%" is out of view, so pairing must start from the line's
    // beginning. The "%" signs are green because the keyword rule comes later at the same ZOrder.
    EXPECT_EQ(Shown(lines->Text(), layout.Runs()),
              (std::vector<ShownSpan>{{"a", clBlue},
                                      {"%", clGreen, 0, true},
                                      {"word", clPurple, 0, true},
                                      {"%", clGreen, 0, true}}));
    // Columns count from the start of the line, not from the first column shown.
    EXPECT_EQ(PiecesOf(0), (std::vector<TDrawPiece>{{1, 45001, 1, TRunKind::Text}}));
    EXPECT_EQ(PiecesOf(3), (std::vector<TDrawPiece>{{1, 45009, 1, TRunKind::Text}}));
}

// The first result is one run because the line break's cells are coloured too. Once they are out
// of view, nothing links "<" to "c>", and "b" is lost with them.
TEST_F(Merge, ARunOverALineBreakStaysOneOnlyWhileBothLinesShowThere) {
    AddBeginEnd({"<;>;red"});
    EXPECT_EQ(Runs({"a <b", "c> d"}), (std::vector<ShownSpan>{{"<b\r\nc>", clRed}}));
    lines->shownColumns[0] = {0, 3};  // "a <": the line's end is out of view
    // Compute is called directly because Runs would build new lines without the column limit.
    layout.Compute(*lines, input, rules, hotSpot);
    EXPECT_EQ(Shown(lines->Text(), layout.Runs()),
              (std::vector<ShownSpan>{{"<", clRed}, {"c>", clRed}}));
}

// The tab wins over the green span and becomes a run of its own without pieces, so one span yields
// three runs. With wantTabs off, a tab is an ordinary character of the span.
TEST_F(Merge, TabsAreKeptFreeWhenTheEditTakesThem) {
    TColorRule& rule = rules.Add();
    rule.KeyDrawingType = dtBeginLineEnd;
    rule.SetKeyLineEndLst({"a;green"});
    input.wantTabs = true;
    EXPECT_EQ(Runs({"a\tb"}),
              (std::vector<ShownSpan>{{"a", clGreen}, {"\t", clWindow, kZTab}, {"b", clGreen}}));
    EXPECT_TRUE(PiecesOf(1).empty());
    input.wantTabs = false;
    EXPECT_EQ(Runs({"a\tb"}), (std::vector<ShownSpan>{{"a\tb", clGreen}}));
}

// One run gives one piece per line, and the CR LF between them belongs to none: "%a" starts at
// column 2, the later lines at column 0.
TEST_F(Merge, SpanCrossingLinesIsDrawnLineByLine) {
    AddBeginEnd({"%;%;blue"});
    EXPECT_EQ(Runs({"x %a", "bc", "d% y"}), (std::vector<ShownSpan>{{"%a\r\nbc\r\nd%", clBlue}}));
    EXPECT_EQ(PiecesOf(0), (std::vector<TDrawPiece>{{0, 2, 2, TRunKind::Text},
                                                    {1, 0, 2, TRunKind::Text},
                                                    {2, 0, 2, TRunKind::Text}}));
}

// The end marker is the line break itself, so the run is 5 characters long but its piece only 3,
// and the next line gets no empty piece.
TEST_F(Merge, FinalLineBreakOfARunIsNotDrawn) {
    AddBeginEnd({"<;\r\n;red"});
    EXPECT_EQ(Runs({"<ab", "c"}), (std::vector<ShownSpan>{{"<ab\r\n", clRed}}));
    EXPECT_EQ(PiecesOf(0), (std::vector<TDrawPiece>{{0, 0, 3, TRunKind::Text}}));
}

TEST_F(Merge, RedrawAlwaysCoversTheCaretLineUpToTheCaret) {
    AddKeywords({"zz;blue"});  // a rule that finds nothing here
    input.redrawAlways = true;
    input.selStart = 5;  // line 1, after "ab"
    EXPECT_EQ(Runs({"x", "abcd"}), (std::vector<ShownSpan>{{"abc", clWindowText}}));
}

TEST_F(Merge, DisabledRuleFindsNothing) {
    AddKeywords({"a;blue"}).Enabled = false;
    EXPECT_TRUE(Runs({"a"}).empty());
}

// No rules are added, so the hot spot alone makes these runs: a delimiter, the text and a
// delimiter. Without an end character on the line, "<" stays plain.
TEST_F(Merge, ClosedHotSpotsOnly) {
    hotSpot.Active = true;
    hotSpot.BeginChar = '<';
    hotSpot.EndChar = '>';
    hotSpot.MarkerColor = clBtnFace;
    EXPECT_EQ(Runs({"a <b> c"}), (std::vector<ShownSpan>{{"<", clBtnFace, kZHotSpotDelimiter},
                                                         {"b", clBlue, kZHotSpotText},
                                                         {">", clBtnFace, kZHotSpotDelimiter}}));
    EXPECT_EQ(PiecesOf(0), (std::vector<TDrawPiece>{{0, 2, 1, TRunKind::Delimiter}}));
    EXPECT_EQ(PiecesOf(1), (std::vector<TDrawPiece>{{0, 3, 1, TRunKind::HotSpotText}}));
    EXPECT_TRUE(Runs({"a <b c"}).empty());
    // An empty spot has no text run, so its two delimiters touch and join into one run.
    EXPECT_EQ(Runs({"<> <x"}), (std::vector<ShownSpan>{{"<>", clBtnFace, kZHotSpotDelimiter}}));
    // A BeginChar of 0 switches hot spots off even while Active is set.
    hotSpot.BeginChar = 0;
    EXPECT_TRUE(Runs({"a <b> c"}).empty());
}

// The "|" at 2 closes the first spot and cannot open another, so " b " stays plain and the next
// pair is 6 and 8. MarkerColor is not set here, which leaves the delimiters in clWindow.
TEST_F(Merge, SameDelimitersPairFromTheLeft) {
    hotSpot.Active = true;
    hotSpot.BeginChar = hotSpot.EndChar = '|';
    EXPECT_EQ(Runs({"|a| b |c|"}), (std::vector<ShownSpan>{{"|", clWindow, kZHotSpotDelimiter},
                                                           {"a", clBlue, kZHotSpotText},
                                                           {"|", clWindow, kZHotSpotDelimiter},
                                                           {"|", clWindow, kZHotSpotDelimiter},
                                                           {"c", clBlue, kZHotSpotText},
                                                           {"|", clWindow, kZHotSpotDelimiter}}));
}

// The order of the checks matters. Selection and tab are hidden even with the keyword flag set;
// then the flag wins over a delimiter, but only when keywords are drawn separately; after that
// ZOrder decides, and any other value, such as 7, is text.
TEST(RunKind, ByZOrderAndKeywordFlag) {
    EXPECT_EQ(KindOf({0, 0, 0, kZSelection, 1}, true), TRunKind::Hidden);
    EXPECT_EQ(KindOf({0, 0, 0, kZTab, 0}, false), TRunKind::Hidden);
    EXPECT_EQ(KindOf({0, 0, 0, kZHotSpotDelimiter, 1}, true), TRunKind::Keyword);
    EXPECT_EQ(KindOf({0, 0, 0, kZHotSpotDelimiter, 1}, false), TRunKind::Delimiter);
    EXPECT_EQ(KindOf({0, 0, 0, kZHotSpotText, 0}, true), TRunKind::HotSpotText);
    EXPECT_EQ(KindOf({0, 0, 0, 7, 0}, true), TRunKind::Text);
}

struct PointerCase {
    const char* name;
    const char* line;
    int column;
    bool over;
    const char* source;  // when over
};

class HotSpotPointer : public testing::TestWithParam<PointerCase> {};

// SourceAt is asked only where a spot is expected. It returns a start and a length within the
// line, without the delimiters.
TEST_P(HotSpotPointer, OverAndSource) {
    THotSpot hotSpot;
    hotSpot.BeginChar = '<';
    hotSpot.EndChar = '>';
    const PointerCase& c = GetParam();
    const std::string_view line = c.line;
    EXPECT_EQ(hotSpot.IsOver(line, c.column), c.over) << c.line << " at " << c.column;
    if (c.over) {
        const THotSpot::TSource source = hotSpot.SourceAt(line, c.column);
        EXPECT_EQ(line.substr(static_cast<std::size_t>(source.start),
                              static_cast<std::size_t>(source.length)),
                  c.source);
    }
}

// In "see <help page> now" the "<" is at 4 and the ">" at 14, so column 14, the closing character
// itself, still counts as over, while 4 and 15 do not. Without a "<", the source reaches back to
// the line's start: "x > y" at 0 gives "x ".
INSTANTIATE_TEST_SUITE_P(
    Pointer, HotSpotPointer,
    testing::Values(PointerCase{"FirstCharacter", "see <help page> now", 5, true, "help page"},
                    PointerCase{"Middle", "see <help page> now", 9, true, "help page"},
                    PointerCase{"LastCharacter", "see <help page> now", 14, true, "help page"},
                    PointerCase{"BeginChar", "see <help page> now", 4, false, ""},
                    PointerCase{"LineStart", "see <help page> now", 0, false, ""},
                    PointerCase{"EndChar", "see <help page> now", 15, false, ""},
                    PointerCase{"EndWithoutBegin", "x > y", 0, true, "x "},
                    PointerCase{"SecondSpot", "<a> <b>", 5, true, "b"},
                    PointerCase{"BeginWithoutEnd", "a <b", 3, false, ""},
                    PointerCase{"PastTheLineEnd", "a>", 7, false, ""}),
    testing_support::CaseName());

// The same line and column count as over when BeginChar is set, as the EndWithoutBegin row shows;
// a BeginChar of 0 prevents that.
TEST(HotSpotSwitchedOff, NoPointerEvenBeforeAClosingCharacter) {
    THotSpot hotSpot;
    hotSpot.Active = true;
    hotSpot.BeginChar = 0;
    hotSpot.EndChar = '>';
    EXPECT_FALSE(hotSpot.IsOver("x > y", 0));
}

}  // namespace
