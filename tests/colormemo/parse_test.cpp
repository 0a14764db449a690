// Colour syntax, the three list syntaxes, and how rules keep their tables.
#include <gtest/gtest.h>

#include "colormemo/colorrules.h"
#include "support/case_name.h"

namespace {

// Pins down how the rule lists become colour and marker tables. A table of cases checks ParseColor
// by itself; the ParseKeywords, ParseBegEndList and ParseLineEndList tests then feed it the colour
// part of each line, falling back to the default colour where that part is blank. The later tests
// follow the same parsing through TColorRule, whose Set methods rebuild the tables at once, and
// through TDrawRules, whose Prepare parses lists that were only loaded.
struct ColorCase {
    const char* name;
    const char* text;
    TColor expected;
};

class ParseColorTable : public testing::TestWithParam<ColorCase> {};

TEST_P(ParseColorTable, GivesColour) {
    EXPECT_EQ(ParseColor(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

// Hex is read as red, green, blue and stored with red in the lowest byte, so the outer bytes swap:
// "12" is 0x000012, which becomes 0x120000. With "-$100" the negative number 0xFFFFFF00 is cut to
// 0xFFFF00 and swapped to 0x00FFFF. Text that is neither name nor number gives white. "BLUE
// X" shows that a name is compared with the whole text, since its first ten characters alone would
// trim to a valid name.
INSTANTIATE_TEST_SUITE_P(
    Colors, ParseColorTable,
    testing::Values(
        ColorCase{"LowerCaseName", "red", 0x0000FF},
        ColorCase{"SpacesAroundName", "  Red  ", 0x0000FF},
        ColorCase{"UpperCaseName", "RED", 0x0000FF},
        ColorCase{"ControlCharactersAroundName", "\tnavy\r\n", 0x800000},
        ColorCase{"MixedCaseName", "Fuchsia", 0xFF00FF}, ColorCase{"Maroon", "maroon", 0x000080},
        ColorCase{"HashAndHex", "#FF0000", 0x0000FF}, ColorCase{"HexAlone", "FF0000", 0x0000FF},
        ColorCase{"DollarHex", "$80", 0x800000},
        ColorCase{"GreenStaysInTheMiddle", "#00FF00", 0x00FF00},
        ColorCase{"ShortNumberIsRed", "12", 0x120000},
        ColorCase{"BitsAbove24Dropped", "#FF123456", 0x563412},
        ColorCase{"NeitherNameNorNumber", "green-ish", 0xFFFFFF},
        // The first "#" goes wherever it stands.
        ColorCase{"HashInTheMiddle", "1#2", 0x120000},
        // "$" numbers take a sign; plain ones do not.
        ColorCase{"DollarWithMinus", "-$100", 0x00FFFF},
        ColorCase{"DollarWithPlus", "+$ff00", 0x00FF00},
        ColorCase{"PlainWithMinus", "-12", 0xFFFFFF},
        ColorCase{"DollarInTheMiddle", "1$2", 0xFFFFFF}, ColorCase{"DollarAlone", "$", 0xFFFFFF},
        ColorCase{"HashAlone", "#", 0xFFFFFF}, ColorCase{"Empty", "", 0xFFFFFF},
        // Beyond 32 bits, and beyond the 10 characters that are read.
        ColorCase{"Beyond32Bits", "100000000", 0xFFFFFF},
        ColorCase{"OnlyTenCharactersRead", "00000000012", 0x010000},
        ColorCase{"NameFollowedPastTenCharacters", "BLUE      X", 0xFFFFFF}),
    testing_support::CaseName());

TEST(ParseKeywords, PairsInOrderUpperCasedWithDefaultColour) {
    // Lines whose word is blank are dropped, with or without a colour, so eight lines give four
    // entries. "x;" takes the default purple, because an empty colour part never reaches
    // ParseColor, which would make it white. The blank before the semicolon in "abc ;red" stays
    // part of the word.
    const TKeywordTable table = ParseKeywords(
        {"%ifdef;maroon", "--FindFormComponent", "", "   ", ";red", "  ;red", "x;", "abc ;red"},
        clPurple, false);
    const TKeywordTable expected{
        {"%IFDEF", 0x000080}, {"--FINDFORMCOMPONENT", 0x800080}, {"X", clPurple}, {"ABC ", clRed}};
    EXPECT_EQ(table, expected);
}

TEST(ParseKeywords, KeyCaseKeepsTheWordAsWritten) {
    EXPECT_EQ(ParseKeywords({"MixedCase;blue"}, clRed, true),
              (TKeywordTable{{"MixedCase", clBlue}}));
}

TEST(ParseBegEndList, EntriesWithMarkersCutToSixCharacters) {
    // Begin and end are cut separately, so "begin12345;end1234567" becomes "begin1" and "end123".
    // Everything after the second semicolon is the colour part: blank means the default,
    // unreadable means white.
    const TMarkerTable table =
        ParseBegEndList({"%;%;blue", "begin12345;end1234567", "<;>", "(*;*);  ", "a;b;c;d"}, clRed);
    EXPECT_EQ(table[0], (TMarkerEntry{"%", "%", clBlue}));
    EXPECT_EQ(table[1], (TMarkerEntry{"begin1", "end123", clRed}));
    EXPECT_EQ(table[2], (TMarkerEntry{"<", ">", clRed}));
    EXPECT_EQ(table[3], (TMarkerEntry{"(*", "*)", clRed}));
    EXPECT_EQ(table[4], (TMarkerEntry{"a", "b", clWhite}));  // "c;d" is no colour
    EXPECT_EQ(UsableMarkers(table).size(), 5u);
}

TEST(ParseBegEndList, LineWithoutOrStartingWithSemicolonEndsTheUsableEntries) {
    for (const char* broken : {"no semicolon", ";x;red", ""}) {
        // A broken line still takes up its slot, so the good line after it lands in slot 1.
        // UsableMarkers stops at the first empty Begin and therefore returns nothing, even though
        // slot 1 is filled.
        const TMarkerTable table = ParseBegEndList({broken, "%;%;blue"}, clRed);
        EXPECT_TRUE(table[0].Begin.empty()) << broken;
        EXPECT_EQ(table[1].Begin, "%") << broken;
        EXPECT_TRUE(UsableMarkers(table).empty()) << broken;
    }
}

TEST(ParseBegEndList, UsesTheFirstFortyLinesOnly) {
    TRuleLines lines;
    // The lines run from b0 to b40, so b39 is the fortieth and last one kept, and b40 is left out.
    for (int i = 0; i < 41; ++i) lines.push_back("b" + std::to_string(i) + ";e");
    const TMarkerTable table = ParseBegEndList(lines, clRed);
    EXPECT_EQ(table[39].Begin, "b39");
    EXPECT_EQ(UsableMarkers(table).size(), 40u);
}

TEST(ParseLineEndList, MarkerForms) {
    // A semicolon in first place belongs to the marker, and only a later one separates the colour:
    // ";;green" is the marker ";" in green, while ";x" is a marker of its own in the default
    // colour. Unlike in a begin-end list, a line without a semicolon is valid here.
    const TMarkerTable table = ParseLineEndList(
        {"%%ifdef;blue", "--CreateForm;", ";;green", ";x", "plain", "%%;lime"}, clPurple);
    EXPECT_EQ(table[0], (TMarkerEntry{"%%ifde", "", clBlue}));
    EXPECT_EQ(table[1], (TMarkerEntry{"--Crea", "", clPurple}));
    EXPECT_EQ(table[2], (TMarkerEntry{";", "", clGreen}));
    EXPECT_EQ(table[3], (TMarkerEntry{";x", "", clPurple}));
    EXPECT_EQ(table[4], (TMarkerEntry{"plain", "", clPurple}));
    EXPECT_EQ(table[5], (TMarkerEntry{"%%", "", clLime}));
}

TEST(ParseLineEndList, OnlyAnEmptyLineLeavesItsEntryEmpty) {
    // Slots keep the line order here too: "b" is parsed into slot 2, but the empty slot 1 ends the
    // usable entries after "a".
    const TMarkerTable table = ParseLineEndList({"a", "", "b"}, clRed);
    EXPECT_EQ(UsableMarkers(table).size(), 1u);
    EXPECT_EQ(table[2].Begin, "b");
}

TEST(ColorRule, DefaultsAndSettersRebuildTheirTables) {
    TDrawHost host;
    TDrawRules rules(&host);
    TColorRule& rule = rules.Add();
    EXPECT_EQ(rule.Memo(), &host);
    EXPECT_EQ(rule.KeyDrawingType, dtBeginEnd);
    EXPECT_EQ(rule.KeyMaxHeight, 1);
    EXPECT_TRUE(rule.Enabled);
    EXPECT_EQ(rule.DefKeyColor, clRed);
    EXPECT_EQ(rule.KeySelColor, clYellow);
    EXPECT_EQ(rule.KeyBrushColor, clWindow);

    rule.SetKeyBegEndLst({"<;>;blue"});
    EXPECT_EQ(rule.Markers()[0], (TMarkerEntry{"<", ">", clBlue}));
    // Keywords fill a table of their own even though the rule's type is dtBeginEnd. Without a
    // colour part the word takes DefKeyColor, and it is upper-cased as KeyCase has not been set.
    rule.SetKeywords({"end"});
    EXPECT_EQ(rule.KeywordTable(), (TKeywordTable{{"END", clRed}}));
}

TEST(ColorRule, LineEndRuleReadsItsOwnListWhateverTheOrderOfSetting) {
    TColorRule rule;
    rule.KeyDrawingType = dtBeginLineEnd;
    rule.SetKeyLineEndLst({"%%;green"});
    // Set last on purpose: if both lists filled the same table, the blue "%" would now have
    // replaced the green "%%".
    rule.SetKeyBegEndLst({"%;%;blue"});  // kept with the rule, not read by its type
    EXPECT_EQ(rule.Markers()[0], (TMarkerEntry{"%%", "", clGreen}));
}

TEST(ColorRule, AssignCopiesAllButSelectionColourAndIntChar) {
    TColorRule source;
    // Each value differs from what a new rule holds, so a field that Assign left out would show up
    // in the copy as its default.
    source.KeyDrawingType = dtKeyShow;
    source.ZOrder = 7;
    source.KeyMaxHeight = 3;
    source.KeyCase = true;
    source.Enabled = false;
    source.PartWord = true;
    source.DefKeyColor = clTeal;
    source.KeyBrushColor = clBtnFace;
    source.KeySelColor = clAqua;
    source.IntChar = "x";
    source.SetKeywords({"Word"});
    source.SetKeyBegEndLst({"<;>"});
    source.SetKeyLineEndLst({"--"});

    TColorRule copy;
    copy.Assign(source);
    EXPECT_EQ(copy.KeyDrawingType, dtKeyShow);
    EXPECT_EQ(copy.ZOrder, 7);
    EXPECT_EQ(copy.KeyMaxHeight, 3);
    EXPECT_TRUE(copy.KeyCase);
    EXPECT_FALSE(copy.Enabled);
    EXPECT_TRUE(copy.PartWord);
    EXPECT_EQ(copy.DefKeyColor, clTeal);
    EXPECT_EQ(copy.KeyBrushColor, clBtnFace);
    // The source's aqua and "x" stay behind; yellow is what a new rule starts with.
    EXPECT_EQ(copy.KeySelColor, clYellow);
    EXPECT_EQ(copy.IntChar, "");
    EXPECT_EQ(copy.Keywords(), source.Keywords());
    EXPECT_EQ(copy.KeyBegEndLst(), source.KeyBegEndLst());
    EXPECT_EQ(copy.KeyLineEndLst(), source.KeyLineEndLst());
    // The copied lists were parsed with the copied case rule and colour.
    EXPECT_EQ(copy.KeywordTable(), (TKeywordTable{{"Word", clTeal}}));
}

TEST(DrawRules, AssignReplacesTheRulesBoundToItsOwnMemo) {
    TDrawHost sourceHost, targetHost;
    TDrawRules source(&sourceHost), target(&targetHost);
    source.Add().ZOrder = 1;
    source.Add().ZOrder = 2;
    // This rule has to disappear: a count of 2 after Assign, not 3, shows that the list is
    // replaced rather than extended.
    target.Add();
    target.Assign(source);
    ASSERT_EQ(target.Count(), 2);
    EXPECT_EQ(target.Items(1).ZOrder, 2);
    EXPECT_EQ(target.Items(0).Memo(), &targetHost);
}

TEST(DrawRules, PrepareParsesStoredListsThenAlternates) {
    TDrawRules rules;
    TColorRule& rule = rules.Add();
    rule.KeyDrawingType = dtKeyShow;
    // LoadKeywords stores the lines without parsing them, so the table stays empty until a Prepare
    // that finds NeedsPrepare set.
    rule.LoadKeywords({"end"});
    EXPECT_TRUE(rule.KeywordTable().empty());
    ASSERT_TRUE(rules.NeedsPrepare);

    rules.Prepare();
    EXPECT_EQ(rule.KeywordTable(), (TKeywordTable{{"END", clRed}}));
    EXPECT_FALSE(rules.NeedsPrepare);

    // Loading while NeedsPrepare is false does not get the list parsed by the next Prepare. That
    // call only sets the flag again, and the one after it builds the table, so "END" is still in
    // force for one round.
    rule.LoadKeywords({"begin"});
    rules.Prepare();  // only re-arms
    EXPECT_EQ(rule.KeywordTable(), (TKeywordTable{{"END", clRed}}));
    EXPECT_TRUE(rules.NeedsPrepare);
    rules.Prepare();
    EXPECT_EQ(rule.KeywordTable(), (TKeywordTable{{"BEGIN", clRed}}));
}

TEST(DrawRules, RulesWithoutLinesArePreparedAtEveryPaint) {
    TDrawRules rules;
    // The rule keeps its default type, dtBeginEnd, and has no begin-end lines. The loaded keywords
    // do not count for that type, so Prepare leaves NeedsPrepare set instead of alternating as
    // above.
    rules.Add().LoadKeywords({"unused by a begin-end rule"});
    rules.Prepare();
    EXPECT_TRUE(rules.NeedsPrepare);
    rules.Prepare();
    EXPECT_TRUE(rules.NeedsPrepare);
}

TEST(DrawHost, ColorLimMaxMakesTheDescriptorArray) {
    TDrawHost host;
    EXPECT_TRUE(host.Descriptors().empty());
    host.SetColorLimMax(3);
    EXPECT_EQ(host.Descriptors().size(), 3u);
    // The red serves as a mark: a rebuilt array would have lost it.
    host.Descriptors()[0].Color = clRed;
    host.SetColorLimMax(3);  // an equal value keeps the array
    EXPECT_EQ(host.Descriptors()[0].Color, clRed);
    // A negative limit is stored as 0.
    host.SetColorLimMax(-1);
    EXPECT_EQ(host.ColorLimMax(), 0);
}

}  // namespace
