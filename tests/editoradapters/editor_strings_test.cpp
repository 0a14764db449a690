// The lines of an editor buffer with their start offsets: loading, editing, the conversions
// between offsets and character positions, and writing the lines back.
#include "editoradapters/editor_strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib/exceptions.h"
#include "support/editor_fixture.h"

namespace {

using ide::TCharPos;

class EditorStringsTest : public EditorTest {};

// A line as the tests compare it: its text without the line ending, and the byte offset in the
// buffer where it started at load.
struct Line {
    std::string text;
    std::int32_t offset;
    bool operator==(const Line&) const = default;
};

std::vector<Line> LinesOf(const TEditorStrings& strings) {
    std::vector<Line> lines;
    for (int i = 0; i < strings.GetCount(); ++i) {
        lines.push_back({strings.Get(i), strings.GetPosition(i)});
    }
    return lines;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Line. A
// failed comparison then prints lines as "cd"@4.
void PrintTo(const Line& line, std::ostream* os) {
    *os << '"' << line.text << "\"@" << line.offset;
}

TEST_F(EditorStringsTest, LoadTagsEachLineWithItsStartWhateverEndsIt) {
    struct Case {
        std::string text;
        std::vector<Line> lines;
    };
    // CR LF counts as one ending of two bytes, a lone CR or LF as one of one byte, and an ending
    // at the very end opens no further line. In "\n\r\n\r" the LF ends the line at 0, the CR LF
    // the line at 1 and the last CR the line at 3.
    const Case cases[] = {
        {"", {}},
        {"ab\r\ncd", {{"ab", 0}, {"cd", 4}}},
        {"ab\ncd", {{"ab", 0}, {"cd", 3}}},
        {"ab\rcd", {{"ab", 0}, {"cd", 3}}},
        {"ab\r\n", {{"ab", 0}}},
        {"a\r\rb\n\r\nc", {{"a", 0}, {"", 2}, {"b", 3}, {"", 5}, {"c", 7}}},
        {"\n\r\n\r", {{"", 0}, {"", 1}, {"", 3}}},
    };
    for (const Case& c : cases) {
        // Printed with escapes, so that CR and LF can be told apart in the failure message.
        SCOPED_TRACE(testing::PrintToString(c.text));
        Open(c.text);
        EXPECT_EQ(LinesOf(TEditorStrings(*Editor)), c.lines);
    }
}

TEST_F(EditorStringsTest, EditedLinesKeepTheOffsetsOfTheLoad) {
    Open("one\r\ntwo\r\nthree");
    TEditorStrings strings(*Editor);
    // Put keeps the offset of the line it overwrites, here 5, while an inserted line starts with
    // offset 0. Index 4 equals the count after the first insertion, so the second one appends.
    strings.Put(1, "second");
    strings.Insert(0, "zero");
    strings.Insert(4, "last");
    EXPECT_EQ(
        LinesOf(strings),
        (std::vector<Line>{{"zero", 0}, {"one", 0}, {"second", 5}, {"three", 10}, {"last", 0}}));
    strings.Delete(0);
    // The offset is kept in the line's object slot: storing 42 as the object changes what
    // GetPosition returns.
    strings.PutObject(3, reinterpret_cast<void*>(std::intptr_t{42}));
    EXPECT_EQ(strings.GetObject(3), reinterpret_cast<void*>(std::intptr_t{42}));
    EXPECT_EQ(strings.GetPosition(3), 42);
    EXPECT_EQ(strings.GetCount(), 4);
    // Four lines are left, so an insertion may go up to index 4 and a read up to index 3.
    EXPECT_THROW(strings.Insert(6, "x"), classlib::EStringListError);
    EXPECT_THROW(strings.Get(4), classlib::EStringListError);
    strings.Clear();
    EXPECT_EQ(strings.GetCount(), 0);
    EXPECT_EQ(Buffer->Text(), "one\r\ntwo\r\nthree") << "editing the lines touched the buffer";
}

TEST_F(EditorStringsTest, OffsetsAndCharacterPositionsConvertBothWays) {
    // Lines: "ab" at 0 (CR LF), "cd" at 4 (LF), "" at 7 (LF), "efg" at 8.
    Open("ab\r\ncd\n\nefg");
    const TEditorStrings strings(*Editor);
    struct ToCharPos {
        std::int32_t pos;
        TCharPos expected;
    };
    // CharIndex counts from 0 and Line from 1. An offset inside a line ending gives the end of
    // that line's text: offset 3, the LF after "ab", becomes index 2. Offsets past the buffer give
    // the end of the last line.
    const ToCharPos toCharPos[] = {
        {0, {0, 1}}, {1, {1, 1}}, {2, {2, 1}},  {3, {2, 1}},  {4, {0, 2}},   {6, {2, 2}},
        {7, {0, 3}}, {8, {0, 4}}, {10, {2, 4}}, {11, {3, 4}}, {100, {3, 4}},
    };
    for (const ToCharPos& c : toCharPos) {
        SCOPED_TRACE(c.pos);
        const TCharPos found = strings.PosToCharPos(c.pos);
        EXPECT_EQ(found.CharIndex, c.expected.CharIndex);
        EXPECT_EQ(found.Line, c.expected.Line);
    }
    struct ToPos {
        TCharPos charPos;
        std::int32_t expected;
    };
    const ToPos toPos[] = {
        {{0, 1}, 0}, {{2, 1}, 2}, {{9, 1}, 2}, {{1, 2}, 5}, {{5, 3}, 7}, {{3, 4}, 11}, {{-1, 2}, 4},
    };
    for (const ToPos& c : toPos) {
        SCOPED_TRACE(std::to_string(c.charPos.CharIndex) + "," + std::to_string(c.charPos.Line));
        EXPECT_EQ(strings.CharPosToPos(c.charPos), c.expected);
    }
    // GetCharPos takes an index from 0 and answers with a line number from 1.
    EXPECT_EQ(strings.GetCharPos(3).Line, 4);
    EXPECT_EQ(strings.GetCharPos(3).CharIndex, 0);

    EXPECT_THROW(strings.CharPosToPos(TCharPos{0, 0}), classlib::EStringListError);
    EXPECT_THROW(strings.CharPosToPos(TCharPos{0, 5}), classlib::EStringListError);
    // Turning this line number into an index by subtracting 1 would overflow, so the range check
    // has to come before the subtraction.
    EXPECT_THROW(strings.CharPosToPos(TCharPos{0, INT32_MIN}), classlib::EStringListError);
    EXPECT_THROW(strings.PosToCharPos(-1), classlib::EStringListError);
    Open("");
    // With no lines loaded, even offset 0 belongs to none and is refused.
    EXPECT_THROW(TEditorStrings(*Editor).PosToCharPos(0), classlib::EStringListError);
}

TEST_F(EditorStringsTest, CharacterIndexesPastTheSixteenBitRangeSaturate) {
    Open(std::string(40000, 'x') + "\r\nnext");
    const TEditorStrings strings(*Editor);
    // CharIndex holds 16 bits with a sign, so 39000 is cut to 32767 instead of wrapping to a
    // negative index.
    EXPECT_EQ(strings.PosToCharPos(39000).CharIndex, 32767);
    EXPECT_EQ(strings.PosToCharPos(40001).CharIndex, 32767);
    // Offset 40002 follows the 40000 characters and their CR LF. The line number is still right
    // after a line too long for CharIndex.
    EXPECT_EQ(strings.PosToCharPos(40002).Line, 2);
}

TEST_F(EditorStringsTest, SaveWritesTheLinesWithCrLfAsOneUndoableStep) {
    struct Case {
        std::string text;
        std::string saved;
    };
    // The last line gets a CR LF even if it had no ending, and a buffer without lines stays empty.
    const Case cases[] = {
        {"ab\ncd", "ab\r\ncd\r\n"},
        {"ab\rcd\r\n", "ab\r\ncd\r\n"},
        {"ab\r\ncd\r\n", "ab\r\ncd\r\n"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        Open(c.text);
        const TEditorStrings strings(*Editor);
        strings.SaveToEditor(*Editor);
        EXPECT_EQ(Buffer->Text(), c.saved);
        // Where the saved text equals the old one, the buffer must not count as modified, and the
        // undo below must leave it as it is.
        EXPECT_EQ(Buffer->Modified(), c.saved != c.text);
        Buffer->Undo();
        EXPECT_EQ(Buffer->Text(), c.text);
    }

    Open("one\r\ntwo\r\nthree\r\n");
    TEditorStrings strings(*Editor);
    strings.Delete(1);
    strings.Put(0, "first");
    strings.SaveToEditor(*Editor);
    EXPECT_EQ(Buffer->Text(), "first\r\nthree\r\n");
    // In the saved text "three" starts at 7, after "first" and its CR LF, but the list still says
    // 10. Offsets that match the buffer again need a new load.
    EXPECT_EQ(strings.GetPosition(1), 10) << "saving recomputed the offsets";
    Buffer->Undo();
    EXPECT_EQ(Buffer->Text(), "one\r\ntwo\r\nthree\r\n");
    // Nothing is left after one undo, so the save was a single step although two lines had
    // changed.
    EXPECT_FALSE(Buffer->CanUndo());
}

TEST_F(EditorStringsTest, AClosedEditorIsRefusedAndTheLinesStayAsTheyWere) {
    Open("kept\r\n");
    TEditorStrings strings(*Editor);
    Buffer.reset();
    // The load must fail before it clears the list, or the line checked next would be gone.
    EXPECT_THROW(strings.LoadFromEditor(*Editor), classlib::Exception);
    EXPECT_EQ(LinesOf(strings), (std::vector<Line>{{"kept", 0}}));
    EXPECT_THROW(strings.SaveToEditor(*Editor), classlib::Exception);
}

}  // namespace
