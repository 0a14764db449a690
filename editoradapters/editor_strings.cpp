/*
 * Loading reads the whole buffer through TEditReaderStream and stores each line's start offset in
 * its object slot. The conversions then work from those tags and the line lengths alone, without
 * asking the editor. The search in PosToCharPos relies on the tags ascending, as a load leaves
 * them.
 */
#include "editoradapters/editor_strings.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include "editoradapters/edit_reader_stream.h"
#include "editoradapters/editor_access.h"

namespace {

// The pointer is only a carrier for the number and must not be dereferenced; GetPosition casts it
// back.
void* OffsetTag(std::size_t offset) {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(offset));
}

// Line numbers count from 1; one below that names no line, and -1 lets the list say so.
int LineIndex(std::int32_t line) {
    return line >= 1 ? line - 1 : -1;
}

}  // namespace

void TEditorStrings::LoadFromEditor(ide::TIEditorInterface& editor) {
    const std::string text = TEditReaderStream(editor).ReadToEnd();
    Lines.SetText(text);
    std::size_t offset = 0;
    for (int i = 0; i < Lines.Count(); ++i) {
        Lines.SetObject(i, OffsetTag(offset));
        offset += Lines.Strings(i).size();
        // CR LF, a lone CR and a lone LF each count as one break. For "ab", CR LF, "cd" the offset
        // goes from 2 to 4, the second line's tag.
        if (offset < text.size() && text[offset] == '\r') ++offset;
        if (offset < text.size() && text[offset] == '\n') ++offset;
    }
}

void TEditorStrings::SaveToEditor(ide::TIEditorInterface& editor) const {
    const std::unique_ptr<ide::TIEditWriter> writer = OpenWriter(editor);
    writer->DeleteTo(std::numeric_limits<int>::max());
    writer->Insert(Lines.Text());
}

std::int32_t TEditorStrings::GetPosition(int index) const {
    return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(Lines.Objects(index)));
}

std::int32_t TEditorStrings::CharPosToPos(const ide::TCharPos& charPos) const {
    const int index = LineIndex(charPos.Line);
    const std::int64_t length = static_cast<std::int64_t>(Lines.Strings(index).size());
    // Summed in 64 bits, so a large offset plus a column is capped below instead of wrapping.
    const std::int64_t offset =
        GetPosition(index) + std::clamp<std::int64_t>(charPos.CharIndex, 0, length);
    return static_cast<std::int32_t>(std::min<std::int64_t>(offset, INT32_MAX));
}

ide::TCharPos TEditorStrings::PosToCharPos(std::int32_t pos) const {
    int low = 0;
    int high = Lines.Count() - 1;
    while (low <= high) {
        const int mid = low + (high - low) / 2;
        if (GetPosition(mid) <= pos) {
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    // low now counts the lines starting at or before pos, so it is the 1-based line number and low
    // - 1 the index. With tags 0 and 4 and a first line of two characters, pos 3 gives low 1 and
    // index 2, just past the text.
    const std::int64_t start = GetPosition(low - 1);
    const auto length = static_cast<std::int64_t>(Lines.Strings(low - 1).size());
    const std::int64_t index = start + length > pos ? pos - start : length;
    return ide::TCharPos{ide::Saturated16(index), low};
}
