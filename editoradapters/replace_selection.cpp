#include "editoradapters/replace_selection.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <string>

#include "editoradapters/editor_access.h"
#include "editoradapters/editor_strings.h"
#include "platform/classlib/exceptions.h"

namespace {

using ide::TCharPos;
using ide::TEditPos;

constexpr int kCursor = 0;
constexpr int kTop = 1;

// A byte that goes on a character begun before it: the text is UTF-8, and no replacement may
// keep one half of a character.
bool ContinuesCharacter(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The buffer's byte at offset, or NUL past its end.
char ByteAt(ide::TIEditorInterface& editor, int offset) {
    char c = '\0';
    return offset >= 0 && OpenReader(editor)->GetText(offset, &c, 1) == 1 ? c : '\0';
}

// A UTF-8 character has at most three bytes after its first.
constexpr int kMostContinuations = 3;

// The offset of the first byte of the character that the byte at offset belongs to.
int CharacterStart(ide::TIEditorInterface& editor, int offset) {
    for (int back = 0;
         back < kMostContinuations && offset > 0 && ContinuesCharacter(ByteAt(editor, offset));
         ++back) {
        --offset;
    }
    return offset;
}

// The offset of the last byte of the character that the byte at offset belongs to. A CR LF is
// one line break too: a block whose last character is its CR takes the LF with it, instead of
// leaving a lone LF behind that would end a line of its own.
int CharacterLast(ide::TIEditorInterface& editor, int offset) {
    if (offset == INT_MAX) return offset;
    if (ByteAt(editor, offset) == '\r')
        return ByteAt(editor, offset + 1) == '\n' ? offset + 1 : offset;
    for (int on = 0; on < kMostContinuations && ContinuesCharacter(ByteAt(editor, offset + 1));
         ++on) {
        ++offset;
    }
    return offset;
}

// Replaces the bytes from offset from to offset last, last included, in one writer pass; none
// when last lies before from. Characters are taken whole: returns how many bytes before from
// the replacement began, to take the character that from was inside.
int StreamReplacement(ide::TIEditorInterface& editor, int from, int last, std::string_view text) {
    const int requested = from;
    from = CharacterStart(editor, from);
    const bool deletes = last >= from;
    if (deletes) last = CharacterLast(editor, last);
    const std::unique_ptr<ide::TIEditWriter> writer = OpenWriter(editor);
    writer->CopyTo(from);
    if (deletes) writer->DeleteTo(last == INT_MAX ? last : last + 1);
    writer->Insert(text);
    writer->CopyTo(INT_MAX);
    return requested - from;
}

// Takes the rectangle between the screen columns start.CharIndex and after.CharIndex, both
// included, out of lines start.Line to after.Line; the first of them gets text in its place.
void ColumnReplacement(TEditorStrings& lines, ide::TIEditView& view, TCharPos start, TCharPos after,
                       std::string_view text) {
    std::string_view replacement = text;
    for (std::int64_t line = start.Line; line <= after.Line; ++line) {
        const auto number = static_cast<std::int32_t>(line);
        TEditPos corner{start.CharIndex, number};
        TCharPos first;
        view.ConvertPos(true, corner, first);
        corner.Col = after.CharIndex;
        TCharPos last;
        view.ConvertPos(true, corner, last);

        // The rectangle may reach past a short line's end, into the screen's virtual space:
        // only the characters the line has are taken out, and the text goes at its end.
        std::string row = lines.Get(number - 1);
        const auto length = static_cast<std::int64_t>(row.size());
        std::int64_t from = std::clamp<std::int64_t>(first.CharIndex, 0, length);
        std::int64_t to = std::clamp<std::int64_t>(last.CharIndex + 1, from, length);
        while (from > 0 && from < length && ContinuesCharacter(row[static_cast<std::size_t>(from)]))
            --from;
        while (to < length && ContinuesCharacter(row[static_cast<std::size_t>(to)])) ++to;
        row.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from),
                    replacement);
        lines.Put(number - 1, std::move(row));
        replacement = {};
    }
}

// The offset of the last character of the 1-based line, before its line break, which a
// whole-line replacement keeps; for an empty line the offset before the line's start, so that
// nothing is taken. For a line the lines do not have, the buffer's end.
int LastOfLine(const TEditorStrings& lines, ide::TIEditView& view, std::int32_t line) {
    if (line < 1 || line > lines.GetCount()) return view.CharPosToPos({INT16_MAX, line});
    const auto length = static_cast<std::int64_t>(lines.Get(line - 1).size());
    return static_cast<int>(view.CharPosToPos({0, line}) + length - 1);
}

// The offset of the last character before after, which a non-inclusive block leaves out: the
// offset before the block's start when the block is empty at a line's start.
int LastBefore(ide::TIEditView& view, TCharPos after) {
    if (after.CharIndex <= 0) return view.CharPosToPos(after) - 1;
    return view.CharPosToPos({static_cast<std::int16_t>(after.CharIndex - 1), after.Line});
}

}  // namespace

void ReplaceSelection(ide::TIEditorInterface& editor, std::int32_t viewIndex,
                      std::string_view text) {
    TCharPos blockStart = editor.GetBlockStart();
    TCharPos blockAfter = editor.GetBlockAfter();
    const std::unique_ptr<ide::TIEditView> view = editor.GetView(viewIndex);
    if (!view) return;

    const int blockType = editor.GetBlockType();
    {
        TEditorStrings lines(editor);
        switch (blockType) {
            case ide::btInclusive:
                blockStart.CharIndex = ide::Saturated16(
                    blockStart.CharIndex - StreamReplacement(editor, view->CharPosToPos(blockStart),
                                                             view->CharPosToPos(blockAfter), text));
                break;
            case ide::btLine:
                blockStart.CharIndex = 0;
                StreamReplacement(editor, view->CharPosToPos(blockStart),
                                  LastOfLine(lines, *view, blockAfter.Line), text);
                break;
            case ide::btColumn:
                ColumnReplacement(lines, *view, blockStart, blockAfter, text);
                lines.SaveToEditor(editor);
                break;
            case ide::btNonInclusive:
                blockStart.CharIndex = ide::Saturated16(
                    blockStart.CharIndex - StreamReplacement(editor, view->CharPosToPos(blockStart),
                                                             LastBefore(*view, blockAfter), text));
                break;
            default:
                throw classlib::Exception("Invalid block type, " + std::to_string(blockType));
        }
    }

    // A column block's corners are screen positions; the others' are characters.
    TCharPos charPos = blockStart;
    TEditPos editPos{blockStart.CharIndex, blockStart.Line};
    view->ConvertPos(blockType == ide::btColumn, editPos, charPos);
    view->SetPos(kCursor, editPos);

    editor.SetBlockVisible(false);
    editor.SetBlockType(ide::btNonInclusive);
    editor.SetBlockStart(charPos);
    charPos.CharIndex =
        ide::Saturated16(std::int64_t{charPos.CharIndex} + static_cast<std::int64_t>(text.size()));
    editor.SetBlockAfter(charPos);
    editor.SetBlockVisible(true);

    const TEditPos top = view->GetPos(kTop);
    const ide::TSize viewSize = view->GetViewSize();
    if (top.Line > editPos.Line || std::int64_t{top.Line} + viewSize.cy <= editPos.Line) {
        if (viewSize.cx > editPos.Col) editPos.Col = 1;
        view->SetPos(kTop, editPos);
    }
}
