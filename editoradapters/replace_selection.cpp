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

// A CR LF is one line break: a block whose last character is its CR takes the LF with it,
// instead of leaving a lone LF behind that would end a line of its own.
int EndOfLineBreak(ide::TIEditorInterface& editor, int last) {
    char pair[2];
    const bool crLf = last >= 0 && OpenReader(editor)->GetText(last, pair, 2) == 2 &&
                      pair[0] == '\r' && pair[1] == '\n';
    return crLf ? last + 1 : last;
}

// Replaces the characters from start to after, after included, in one writer pass.
void StreamReplacement(ide::TIEditorInterface& editor, ide::TIEditView& view, TCharPos start,
                       TCharPos after, std::string_view text) {
    const int from = view.CharPosToPos(start);
    const int last = EndOfLineBreak(editor, view.CharPosToPos(after));
    const std::unique_ptr<ide::TIEditWriter> writer = OpenWriter(editor);
    writer->CopyTo(from);
    if (last >= from) writer->DeleteTo(last == INT_MAX ? last : last + 1);
    writer->Insert(text);
    writer->CopyTo(INT_MAX);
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
        const std::int64_t from = std::clamp<std::int64_t>(first.CharIndex, 0, length);
        const std::int64_t to = std::clamp<std::int64_t>(last.CharIndex + 1, from, length);
        row.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from),
                    replacement);
        lines.Put(number - 1, std::move(row));
        replacement = {};
    }
}

// The index of the last character of the 1-based line, so that a whole-line replacement stops
// before the line break: an index past the line's end would take its CR and leave a lone LF.
// For a line the lines do not have, the highest index, which the view takes as the buffer's end.
std::int16_t LastCharIndex(const TEditorStrings& lines, std::int32_t line) {
    if (line < 1 || line > lines.GetCount()) return INT16_MAX;
    return ide::Saturated16(static_cast<std::int64_t>(lines.Get(line - 1).size()) - 1);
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
                StreamReplacement(editor, *view, blockStart, blockAfter, text);
                break;
            case ide::btLine:
                blockStart.CharIndex = 0;
                blockAfter.CharIndex = LastCharIndex(lines, blockAfter.Line);
                StreamReplacement(editor, *view, blockStart, blockAfter, text);
                break;
            case ide::btColumn:
                ColumnReplacement(lines, *view, blockStart, blockAfter, text);
                lines.SaveToEditor(editor);
                break;
            case ide::btNonInclusive:
                blockAfter.CharIndex = ide::Saturated16(blockAfter.CharIndex - 1);
                StreamReplacement(editor, *view, blockStart, blockAfter, text);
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
