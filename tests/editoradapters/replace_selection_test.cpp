// Replacing an editor's selection: every kind of block, the new selection, the cursor and the
// scrolling, and one undo that gives the old text back.
#include "editoradapters/replace_selection.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/classlib/exceptions.h"
#include "support/editor_fixture.h"

namespace {

using ide::TCharPos;
using ide::TEditPos;

// One row of the tables below. Character indexes count bytes from 0 and lines from 1, except that
// column blocks give screen columns from 1 in start and after.
struct Replacement {
    const char* name;
    std::string text;
    int type;
    TCharPos start;
    TCharPos after;
    std::string replacement;
    std::string expected;
    TCharPos selectedStart;
    TCharPos selectedAfter;
};

class ReplaceSelectionTest : public EditorTest {
  protected:
    // Writes the block straight into the buffer, so a test can set up positions inside a character
    // or past the last line.
    void Select(int type, TCharPos start, TCharPos after) {
        Buffer->Block = {start, after, type, true};
    }

    void Check(const Replacement& r) {
        SCOPED_TRACE(r.name);
        // Each row gets a newly opened buffer, which the CanUndo check at the end relies on: an
        // undo step left from an earlier row would fail it.
        Open(r.text);
        Select(r.type, r.start, r.after);
        ReplaceSelection(*Editor, 0, r.replacement);

        EXPECT_EQ(Buffer->Text(), r.expected);
        const ide::TEditBuffer::TBlock& block = Buffer->Block;
        // Whatever type the old block had, the new selection is non-inclusive, so its After is the
        // index just past the new text.
        EXPECT_EQ(block.Type, ide::btNonInclusive);
        EXPECT_TRUE(block.Visible);
        EXPECT_EQ(block.Start.CharIndex, r.selectedStart.CharIndex);
        EXPECT_EQ(block.Start.Line, r.selectedStart.Line);
        EXPECT_EQ(block.After.CharIndex, r.selectedAfter.CharIndex);
        EXPECT_EQ(block.After.Line, r.selectedAfter.Line);

        // The cursor stands where the new text starts, as the screen shows it.
        TEditPos shown{};
        // ConvertPos takes both positions by reference, so it is given a copy and the block stays
        // untouched. With false it fills the screen position from the character position.
        TCharPos start = block.Start;
        Editor->GetView(0)->ConvertPos(false, shown, start);
        EXPECT_EQ(Buffer->Views[0].Cursor.Col, shown.Col);
        EXPECT_EQ(Buffer->Views[0].Cursor.Line, shown.Line);

        Buffer->Undo();
        EXPECT_EQ(Buffer->Text(), r.text) << "one undo did not give the old text back";
        EXPECT_FALSE(Buffer->CanUndo()) << "the replacement took more than one step";
    }
};

// Rows: what the case shows; the buffer; the block's type, start and after; the text put in
// its place; the buffer then; the new selection's start and after.
// clang-format off
TEST_F(ReplaceSelectionTest, StreamBlocksReplaceTheirCharacters) {
    const Replacement cases[] = {
        {"non-inclusive, one line",
         "abcd", ide::btNonInclusive, {1, 1}, {3, 1}, "X", "aXd", {1, 1}, {2, 1}},
        {"inclusive, one line",
         "abcd", ide::btInclusive, {1, 1}, {2, 1}, "X", "aXd", {1, 1}, {2, 1}},
        {"inclusive, across a line break",
         "ab\r\ncd", ide::btInclusive, {1, 1}, {0, 2}, "X", "aXd", {1, 1}, {2, 1}},
        {"inclusive, ending on a CR LF takes it whole",
         "ab\r\ncd", ide::btInclusive, {1, 1}, {2, 1}, "X", "aXcd", {1, 1}, {2, 1}},
        {"non-inclusive, up to the next line's start",
         "ab\r\ncd", ide::btNonInclusive, {1, 1}, {0, 2}, "X", "aXcd", {1, 1}, {2, 1}},
        {"non-inclusive and empty: an insertion",
         "ab\r\ncd", ide::btNonInclusive, {0, 2}, {0, 2}, "X", "ab\r\nXcd", {0, 2}, {1, 2}},
        {"text with line breaks is selected on the start line only",
         "abcd", ide::btNonInclusive, {1, 1}, {3, 1}, "1\r\n2", "a1\r\n2d", {1, 1}, {5, 1}},
        {"an empty text deletes",
         "abcd", ide::btInclusive, {0, 1}, {2, 1}, "", "d", {0, 1}, {0, 1}},
        {"non-inclusive and empty at the buffer's start: an insertion",
         "abcd", ide::btNonInclusive, {0, 1}, {0, 1}, "X", "Xabcd", {0, 1}, {1, 1}},
        {"non-inclusive and empty inside a line: an insertion",
         "abcd", ide::btNonInclusive, {2, 1}, {2, 1}, "X", "abXcd", {2, 1}, {3, 1}},
        {"inclusive, starting inside a character takes it whole",
         "a\xc3\xa9z", ide::btInclusive, {2, 1}, {2, 1}, "X", "aXz", {1, 1}, {2, 1}},
        {"inclusive, ending on a character's first byte takes it whole",
         "a\xc3\xa9z", ide::btInclusive, {0, 1}, {1, 1}, "X", "Xz", {0, 1}, {1, 1}},
        {"non-inclusive, ending inside a character takes it whole",
         "a\xe2\x82\xacz", ide::btNonInclusive, {1, 1}, {3, 1}, "X", "aXz", {1, 1}, {2, 1}},
    };
    for (const Replacement& r : cases) Check(r);
}

TEST_F(ReplaceSelectionTest, LineBlocksReplaceWholeLinesAndKeepTheLastLineBreak) {
    // Line blocks ignore the character indexes: the selection starts at index 0 of the first line.
    // The ending of the last line taken stays, whichever kind it is, and a line number past the
    // end, such as 9, stops at the last line.
    const Replacement cases[] = {
        {"CR LF",
         "ab\r\ncd\r\nef\r\n", ide::btLine, {1, 1}, {1, 2}, "X", "X\r\nef\r\n", {0, 1}, {1, 1}},
        {"lone LF",
         "ab\ncd\nef", ide::btLine, {0, 2}, {0, 2}, "X", "ab\nX\nef", {0, 2}, {1, 2}},
        {"lone CR, to the last line",
         "ab\rcd\ref", ide::btLine, {1, 2}, {0, 3}, "X", "ab\rX", {0, 2}, {1, 2}},
        {"an empty line",
         "ab\r\n\r\ncd", ide::btLine, {0, 2}, {0, 2}, "X", "ab\r\nX\r\ncd", {0, 2}, {1, 2}},
        {"a line past the last",
         "ab\r\ncd", ide::btLine, {0, 2}, {0, 9}, "X", "ab\r\nX", {0, 2}, {1, 2}},
        {"an empty first line",
         "\r\nab", ide::btLine, {0, 1}, {0, 1}, "X", "X\r\nab", {0, 1}, {1, 1}},
    };
    for (const Replacement& r : cases) Check(r);
}

// Column blocks give their corners as screen columns in the character index fields.
TEST_F(ReplaceSelectionTest, ColumnBlocksTakeTheRectangleOutOfEachLine) {
    // Both corner columns belong to the rectangle: columns 2 to 3 of "abcdef" take "bc". The new
    // text goes into the first line alone, and each line of the block ends in CR LF afterwards,
    // even a last line that had no ending. A tab reaches to column 8, so 'a' in "\tab" stands in
    // column 9, which is index 1.
    const Replacement cases[] = {
        {"three lines",
         "abcdef\r\nghijkl\r\nmnopqr", ide::btColumn, {2, 1}, {3, 3}, "X",
         "aXdef\r\ngjkl\r\nmpqr\r\n", {1, 1}, {2, 1}},
        {"tabs expanded",
         "\tab\r\nxy\tcd", ide::btColumn, {9, 1}, {9, 2}, "X",
         "\tXb\r\nxy\td\r\n", {1, 1}, {2, 1}},
        {"past a short line's end",
         "abcdef\r\nab\r\nabcdef", ide::btColumn, {4, 1}, {5, 3}, "X",
         "abcXf\r\nab\r\nabcf\r\n", {3, 1}, {4, 1}},
        {"starting past the first line's end",
         "ab\r\nabcdef", ide::btColumn, {5, 1}, {6, 2}, "X",
         "abX\r\nabcd\r\n", {4, 1}, {5, 1}},
        {"a character of two bytes is one column",
         "\xc3\xa9tat", ide::btColumn, {2, 1}, {2, 1}, "X",
         "\xc3\xa9Xat\r\n", {2, 1}, {3, 1}},
        {"a rectangle ending on a character of three bytes takes it whole",
         "ab\xe2\x82\xacz\r\nabcd", ide::btColumn, {3, 1}, {3, 2}, "X",
         "abXz\r\nabd\r\n", {2, 1}, {3, 1}},
    };
    for (const Replacement& r : cases) Check(r);
}
// clang-format on

TEST_F(ReplaceSelectionTest, TheNewSelectionsEndSaturatesInsteadOfWrapping) {
    Open(std::string(32010, 'x'));
    Select(ide::btNonInclusive, TCharPos{32000, 1}, TCharPos{32000, 1});
    // The new end would be 32000 + 1000 = 33000, more than a 16-bit index holds. Wrapping would
    // give -32536, an end before the start; the text itself goes in whole.
    ReplaceSelection(*Editor, 0, std::string(1000, 'y'));
    EXPECT_EQ(Buffer->Text().size(), 33010u);
    EXPECT_EQ(Buffer->Block.Start.CharIndex, 32000);
    EXPECT_EQ(Buffer->Block.After.CharIndex, 32767);
}

TEST_F(ReplaceSelectionTest, AnUnknownBlockTypeIsRefusedAndTheBufferStays) {
    Open("ab\r\ncd");
    Select(ide::btUnknown, TCharPos{0, 1}, TCharPos{1, 2});
    try {
        ReplaceSelection(*Editor, 0, "X");
        FAIL() << "block type 4 was taken";
    } catch (const classlib::Exception& e) {
        EXPECT_EQ(e.Message(), "Invalid block type, 4");
    }
    // The type is refused before anything is changed: text, modified flag and block are all as
    // they were.
    EXPECT_EQ(Buffer->Text(), "ab\r\ncd");
    EXPECT_FALSE(Buffer->Modified());
    EXPECT_EQ(Buffer->Block.Type, ide::btUnknown);
}

TEST_F(ReplaceSelectionTest, WithoutTheViewNothingHappens) {
    Open("abcd");
    Select(ide::btInclusive, TCharPos{0, 1}, TCharPos{1, 1});
    // The buffer has one view, index 0, so both indexes miss. The call then returns quietly and
    // leaves the text and the block alone.
    for (int viewIndex : {-1, 1}) ReplaceSelection(*Editor, viewIndex, "X");
    EXPECT_EQ(Buffer->Text(), "abcd");
    EXPECT_EQ(Buffer->Block.Type, ide::btInclusive);

    Buffer.reset();
    // Without a buffer there is no view either. The test passes if this call returns without
    // throwing.
    ReplaceSelection(*Editor, 0, "X");
}

TEST_F(ReplaceSelectionTest, OnlyTheChosenViewMoves) {
    Open("abcd\r\nefgh");
    // The second view starts as a copy of the first, so a difference afterwards comes from the
    // replacement.
    Buffer->Views.push_back(Buffer->Views[0]);
    Select(ide::btNonInclusive, TCharPos{2, 2}, TCharPos{3, 2});
    ReplaceSelection(*Editor, 1, "X");
    EXPECT_EQ(Buffer->Text(), "abcd\r\nefXh");
    // Cursor columns count from 1, so character index 2, where the "X" went in, is column 3.
    EXPECT_EQ(Buffer->Views[1].Cursor.Col, 3);
    EXPECT_EQ(Buffer->Views[1].Cursor.Line, 2);
    EXPECT_EQ(Buffer->Views[0].Cursor.Col, 1);
    EXPECT_EQ(Buffer->Views[0].Cursor.Line, 1);
}

TEST_F(ReplaceSelectionTest, TheViewScrollsOnlyWhenTheNewTextLiesOutsideIt) {
    std::string text;
    for (int line = 1; line <= 40; ++line) text += std::string(30, 'x') + "\r\n";
    struct Case {
        const char* name;
        TEditPos top;
        ide::TSize size;
        TCharPos start;
        TEditPos expectedTop;
    };
    const Case cases[] = {
        {"inside", {1, 1}, {80, 10}, {4, 10}, {1, 1}},
        {"just below", {1, 1}, {80, 10}, {4, 11}, {1, 11}},
        {"above", {3, 30}, {80, 10}, {4, 20}, {1, 20}},
        {"below and beyond a narrow view's width", {1, 1}, {4, 10}, {20, 25}, {21, 25}},
        {"inside, beyond a narrow view's width", {1, 1}, {4, 10}, {20, 5}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(text);
        Buffer->Views[0].Top = c.top;
        Buffer->Views[0].Size = c.size;
        // An empty block, so the text is inserted and the view's position depends on the start
        // alone.
        Select(ide::btNonInclusive, c.start, c.start);
        ReplaceSelection(*Editor, 0, "X");
        EXPECT_EQ(Buffer->Views[0].Top.Col, c.expectedTop.Col);
        EXPECT_EQ(Buffer->Views[0].Top.Line, c.expectedTop.Line);
    }
}

}  // namespace
