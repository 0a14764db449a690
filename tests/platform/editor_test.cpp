// The IDE's editor over a buffer: reading, the undoable writer, views with their positions,
// the block, and handles that outlive their buffer.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/classlib/exceptions.h"
#include "support/editor_fixture.h"

namespace {

using ide::TCharPos;
using ide::TEditPos;

// Returns as many bytes as GetText says it copied, so a wrong count shows in the comparison. The
// buffer holds 16 bytes, and a caller must not ask for more. A negative count would become a huge
// size and return all 16 zero bytes.
std::string ReadAt(ide::TIEditReader& reader, int position, int count) {
    std::string bytes(16, '\0');
    const int got = reader.GetText(position, bytes.data(), count);
    return bytes.substr(0, static_cast<std::size_t>(got));
}

TEST_F(EditorTest, ReaderCopiesWhatTheBufferHoldsAndNothingOutsideIt) {
    Open("abcdef");
    const std::unique_ptr<ide::TIEditReader> reader = Editor->CreateReader();
    struct Case {
        int position;
        int count;
        std::string expected;
    };
    // Position 4 with a count of 10 gets the two bytes left, "ef", and position 6, the length,
    // gets nothing. INT_MAX with a count of 1 would overflow if the two were added before the
    // length is compared.
    const Case cases[] = {
        {0, 3, "abc"}, {4, 10, "ef"}, {5, 1, "f"}, {6, 1, ""},
        {100, 4, ""},  {-1, 3, ""},   {0, 0, ""},  {INT_MAX, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.position) + "," + std::to_string(c.count));
        EXPECT_EQ(ReadAt(*reader, c.position, c.count), c.expected);
    }
    // The reader reads the buffer as it is now, not as it was when the reader was made.
    Buffer->Replace("xyz");
    EXPECT_EQ(ReadAt(*reader, 0, 10), "xyz");
}

// One call on a writer. Copy and Delete use pos and ignore text; Insert uses text and ignores pos.
struct WriterStep {
    enum { Copy, Delete, Insert } kind;
    int pos;
    std::string text;
};

// The order matters, since each step starts from the place in the old text where the one before
// ended. The buffer is not changed yet: the writer puts its text in when the caller destroys it.
void Walk(ide::TIEditWriter& writer, const std::vector<WriterStep>& steps) {
    for (const WriterStep& step : steps) {
        switch (step.kind) {
            case WriterStep::Copy:
                writer.CopyTo(step.pos);
                break;
            case WriterStep::Delete:
                writer.DeleteTo(step.pos);
                break;
            case WriterStep::Insert:
                writer.Insert(step.text);
                break;
        }
    }
}

TEST_F(EditorTest, WriterWalksTheOldTextAndItsChangesUndoInOneStep) {
    using S = WriterStep;
    struct Case {
        const char* name;
        std::vector<WriterStep> steps;
        std::string expected;
    };
    // In "deleted between copies", Copy to 1 keeps "a", Delete to 3 skips "bc", Insert adds "-",
    // and Copy to 99 stops at the old end, 6, adding "def". What no step reached is kept, so two
    // steps suffice for "abXYcdef".
    const Case cases[] = {
        {"no steps", {}, "abcdef"},
        {"the rest is kept", {{S::Copy, 2, ""}, {S::Insert, 0, "XY"}}, "abXYcdef"},
        {"deleted between copies",
         {{S::Copy, 1, ""}, {S::Delete, 3, ""}, {S::Insert, 0, "-"}, {S::Copy, 99, ""}},
         "a-def"},
        {"everything replaced", {{S::Delete, INT_MAX, ""}, {S::Insert, 0, "new"}}, "new"},
        {"positions stay in the old text",
         {{S::Insert, 0, "<"}, {S::Copy, 6, ""}, {S::Insert, 0, ">"}},
         "<abcdef>"},
        {"a move to the place it is at", {{S::Copy, 2, ""}, {S::Copy, 2, ""}}, "abcdef"},
        {"the same text put back", {{S::Delete, 2, ""}, {S::Insert, 0, "ab"}}, "abcdef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open("abcdef");
        // The writer is a temporary, destroyed at the end of this statement, so its text is in the
        // buffer before the checks below read it.
        Walk(*Editor->CreateUndoableWriter(), c.steps);
        EXPECT_EQ(Buffer->Text(), c.expected);
        // Change is judged by the resulting text and not by the steps: deleting "ab" and inserting
        // "ab" again must leave neither a modified mark nor an undo step.
        const bool changed = c.expected != "abcdef";
        EXPECT_EQ(Buffer->Modified(), changed);
        EXPECT_EQ(Buffer->CanUndo(), changed);
        // Runs for the unchanged cases too, where it must do nothing. For the others this one call
        // has to take back the whole walk.
        Buffer->Undo();
        EXPECT_EQ(Buffer->Text(), "abcdef");
        EXPECT_FALSE(Buffer->CanUndo());
    }
}

TEST_F(EditorTest, WriterRefusesToMoveBackAndAWalkCutShortChangesNothing) {
    Open("abcdef");
    // The writer stands at 4 when CopyTo(2) throws. Unwinding destroys it before the buffer is
    // checked, and its destructor must then drop the pending deletion and "X" instead of putting
    // them in.
    EXPECT_THROW(
        {
            const std::unique_ptr<ide::TIEditWriter> writer = Editor->CreateUndoableWriter();
            writer->DeleteTo(4);
            writer->Insert("X");
            writer->CopyTo(2);
        },
        classlib::Exception);
    EXPECT_EQ(Buffer->Text(), "abcdef");
    EXPECT_FALSE(Buffer->Modified());
    EXPECT_THROW(Editor->CreateUndoableWriter()->DeleteTo(-1), classlib::Exception);
    EXPECT_EQ(Buffer->Text(), "abcdef");
}

TEST_F(EditorTest, ViewsAreTheBuffersViewStatesEachWithItsOwnPositions) {
    Open("text");
    // Open has already given the buffer one view, so this makes two. The numbers all differ, so
    // that a mix-up of column, line, cursor or top shows.
    Buffer->Views.push_back({TEditPos{3, 4}, TEditPos{1, 2}, ide::TSize{40, 12}});
    ASSERT_EQ(Editor->GetViewCount(), 2);
    EXPECT_EQ(Editor->GetView(-1), nullptr);
    EXPECT_EQ(Editor->GetView(2), nullptr);

    const std::unique_ptr<ide::TIEditView> first = Editor->GetView(0);
    const std::unique_ptr<ide::TIEditView> second = Editor->GetView(1);
    EXPECT_EQ(second->GetPos(0).Col, 3);
    EXPECT_EQ(second->GetPos(1).Line, 2);
    EXPECT_EQ(second->GetViewSize().cx, 40);
    EXPECT_EQ(second->GetViewSize().cy, 12);

    first->SetPos(0, TEditPos{7, 9});
    first->SetPos(1, TEditPos{2, 5});
    EXPECT_EQ(Buffer->Views[0].Cursor.Col, 7);
    EXPECT_EQ(Buffer->Views[0].Cursor.Line, 9);
    EXPECT_EQ(Buffer->Views[0].Top.Line, 5);
    EXPECT_EQ(second->GetPos(0).Col, 3) << "a view moved another";

    EXPECT_THROW(first->GetPos(2), classlib::Exception);
    EXPECT_THROW(first->SetPos(-1, TEditPos{1, 1}), classlib::Exception);
}

TEST_F(EditorTest, CharPosToPosFindsLinesEndedEveryWay) {
    // Lines: "ab" at 0 (CR LF), "cd" at 4 (lone CR), "ef" at 7 (lone LF), "gh" at 10.
    Open("ab\r\ncd\ref\ngh");
    const std::unique_ptr<ide::TIEditView> view = Editor->GetView(0);
    struct Case {
        TCharPos pos;
        int expected;
    };
    // An index past the line's end stops before the line break: {9, 1} gives 2, the CR. A negative
    // index steps back from the line's start, so {-1, 2} is 4 - 1 = 3, but not below 0. A line
    // past the last gives the length, 12, and one before the first gives 0 whatever its index.
    const Case cases[] = {
        {{0, 1}, 0},  {{2, 1}, 2},  {{9, 1}, 2},  {{1, 2}, 5},  {{5, 2}, 6},
        {{0, 3}, 7},  {{1, 4}, 11}, {{9, 4}, 12}, {{0, 5}, 12}, {{0, INT_MAX}, 12},
        {{-1, 2}, 3}, {{-1, 1}, 0}, {{0, 0}, 0},  {{3, -7}, 0}, {{32767, 3}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pos.CharIndex) + "," + std::to_string(c.pos.Line));
        EXPECT_EQ(view->CharPosToPos(c.pos), c.expected);
    }
    // After a final line break an empty line begins, at the buffer's end.
    Open("ab\r\n");
    EXPECT_EQ(Editor->GetView(0)->CharPosToPos(TCharPos{0, 2}), 4);
}

TEST_F(EditorTest, ConvertPosExpandsTabsBothWays) {
    Open("a\tb\r\n\t\tx\nabcdefgh\tz\r\n");
    const std::unique_ptr<ide::TIEditView> view = Editor->GetView(0);
    // Screen column and character index that name the same place, both ways.
    struct Same {
        std::int16_t col;
        TCharPos pos;
    };
    const Same same[] = {
        {1, {0, 1}}, {2, {1, 1}},  {9, {2, 1}},   {10, {3, 1}}, {12, {5, 1}},
        {1, {0, 2}}, {9, {1, 2}},  {17, {2, 2}},  {18, {3, 2}}, {8, {7, 3}},
        {9, {8, 3}}, {17, {9, 3}}, {18, {10, 3}}, {5, {4, 4}},  {3, {2, 9}},
    };
    for (const Same& s : same) {
        SCOPED_TRACE(std::to_string(s.col) + " ~ " + std::to_string(s.pos.CharIndex) + "," +
                     std::to_string(s.pos.Line));
        TEditPos edit{s.col, s.pos.Line};
        TCharPos found{};
        // With true the screen position is converted into the character position, with false the
        // other way round. Both are taken by non-const reference, hence the local copies of the
        // constant row.
        view->ConvertPos(true, edit, found);
        EXPECT_EQ(found.CharIndex, s.pos.CharIndex);
        EXPECT_EQ(found.Line, s.pos.Line);
        TCharPos character = s.pos;
        TEditPos shown{};
        view->ConvertPos(false, shown, character);
        EXPECT_EQ(shown.Col, s.col);
        EXPECT_EQ(shown.Line, s.pos.Line);
    }
    // A column inside a tab names the tab; one before the first counts as the first.
    struct ToChar {
        std::int16_t col;
        std::int32_t line;
        std::int16_t index;
    };
    const ToChar toChar[] = {{5, 1, 1}, {8, 1, 1}, {16, 2, 1}, {0, 1, 0}, {-4, 2, 0}};
    for (const ToChar& t : toChar) {
        SCOPED_TRACE(std::to_string(t.col) + "," + std::to_string(t.line));
        TEditPos edit{t.col, t.line};
        TCharPos found{};
        view->ConvertPos(true, edit, found);
        EXPECT_EQ(found.CharIndex, t.index);
    }
}

TEST_F(EditorTest, ConvertPosSaturatesWhatTheSixteenBitFieldsCannotHold) {
    Open(std::string(5000, '\t'));
    const std::unique_ptr<ide::TIEditView> view = Editor->GetView(0);
    // The last of the 5000 tabs starts at column 4999 * 8 + 1 = 39993, more than a signed 16-bit
    // field can hold; its low bits alone would read as -25543.
    TCharPos pos{4999, 1};
    TEditPos shown{};
    view->ConvertPos(false, shown, pos);
    EXPECT_EQ(shown.Col, 32767) << "column 39993 wrapped round";
    Open("");
    TEditPos far{32767, 1};
    TCharPos found{};
    Editor->GetView(0)->ConvertPos(true, far, found);
    EXPECT_EQ(found.CharIndex, 32766);
}

TEST_F(EditorTest, BlockIsTheBuffersSelection) {
    Open("abc\r\ndef");
    EXPECT_EQ(Editor->GetBlockType(), ide::btNonInclusive);
    EXPECT_FALSE(Editor->GetBlockVisible());
    Editor->SetBlockStart(TCharPos{1, 1});
    Editor->SetBlockAfter(TCharPos{2, 2});
    Editor->SetBlockType(ide::btColumn);
    Editor->SetBlockVisible(true);
    EXPECT_EQ(Buffer->Block.Start.CharIndex, 1);
    EXPECT_EQ(Buffer->Block.After.Line, 2);
    EXPECT_EQ(Editor->GetBlockAfter().CharIndex, 2);
    EXPECT_EQ(Editor->GetBlockStart().Line, 1);
    EXPECT_EQ(Editor->GetBlockType(), ide::btColumn);
    EXPECT_TRUE(Editor->GetBlockVisible());
    EXPECT_EQ(Editor->FileName(), "Unit1.cpp");
}

TEST_F(EditorTest, HandlesAnswerEmptyOnceTheirBufferIsGone) {
    Open("ab\r\ncd");
    // The values differ from the defaults, so the checks after the reset cannot pass on leftovers.
    Buffer->Block = {TCharPos{1, 2}, TCharPos{2, 2}, ide::btColumn, true};
    Buffer->Views[0].Cursor = TEditPos{4, 2};
    const std::unique_ptr<ide::TIEditReader> reader = Editor->CreateReader();
    const std::unique_ptr<ide::TIEditView> view = Editor->GetView(0);
    std::unique_ptr<ide::TIEditWriter> writer = Editor->CreateUndoableWriter();
    // Leaves a change pending, so that the writer has something to put in when it is destroyed at
    // the end.
    writer->DeleteTo(2);
    Buffer.reset();

    EXPECT_EQ(Editor->FileName(), "");
    EXPECT_EQ(Editor->CreateReader(), nullptr);
    EXPECT_EQ(Editor->CreateUndoableWriter(), nullptr);
    EXPECT_EQ(Editor->GetViewCount(), 0);
    EXPECT_EQ(Editor->GetView(0), nullptr);
    Editor->SetBlockStart(TCharPos{5, 5});
    EXPECT_EQ(Editor->GetBlockStart().CharIndex, 0);
    EXPECT_EQ(Editor->GetBlockStart().Line, 1);
    EXPECT_EQ(Editor->GetBlockType(), ide::btNonInclusive);
    EXPECT_FALSE(Editor->GetBlockVisible());

    EXPECT_EQ(ReadAt(*reader, 0, 4), "");
    EXPECT_EQ(view->GetPos(0).Col, 0);
    EXPECT_EQ(view->GetViewSize().cx, 0);
    EXPECT_EQ(view->CharPosToPos(TCharPos{1, 2}), 0);
    view->SetPos(0, TEditPos{1, 1});
    writer.reset();  // its buffer gone, it has nowhere to put its text
}

TEST_F(EditorTest, EveryInterfaceHandedOutCountsUntilGivenBack) {
    Open("abc");
    EXPECT_EQ(Count->Live(), 1);
    {
        const std::unique_ptr<ide::TIEditReader> reader = Editor->CreateReader();
        const std::unique_ptr<ide::TIEditWriter> writer = Editor->CreateUndoableWriter();
        const std::unique_ptr<ide::TIEditView> view = Editor->GetView(0);
        EXPECT_EQ(Count->Live(), 4);
    }
    EXPECT_EQ(Count->Live(), 1);
    // AddRef and Release return the references to this one object, while Live counts objects, so a
    // second reference leaves it at 1.
    EXPECT_EQ(Editor->AddRef(), 2);
    EXPECT_EQ(Editor->Release(), 1);
    EXPECT_EQ(Count->Live(), 1);
    Editor->Release();
    Editor = nullptr;
    EXPECT_EQ(Count->Live(), 0);
}

}  // namespace
