// The editor interface of the IDE: the text of an open file, read through a reader, changed
// through a writer that walks forward through the buffer, shown in views, with one selection
// (the block). Readers, writers and views belong to whoever created them and are freed by
// them; a writer's changes take effect, as one undoable step, when it is freed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ide/interfaces.h"

namespace ide {

// A character in the buffer: its 0-based index in its line and the 1-based line.
struct TCharPos {
    std::int16_t CharIndex = 0;
    std::int32_t Line = 0;
};

// A place on the screen: the 1-based column after tabs are expanded, and the 1-based line.
struct TEditPos {
    std::int16_t Col = 0;
    std::int32_t Line = 0;
};

// A character index or column worked out in wider arithmetic, clamped into the 16-bit field of
// a position instead of wrapping round to a place elsewhere on the line.
inline std::int16_t Saturated16(std::int64_t value) {
    if (value > INT16_MAX) return INT16_MAX;
    if (value < INT16_MIN) return INT16_MIN;
    return static_cast<std::int16_t>(value);
}

struct TSize {
    int cx = 0;  // columns
    int cy = 0;  // lines
};

// Kinds of selection, numbered as the IDE delivers them.
enum TBlockType : int {
    btInclusive = 0,     // a stream whose end character is included
    btLine = 1,          // whole lines
    btColumn = 2,        // a rectangle, its corners given as screen positions
    btNonInclusive = 3,  // a stream whose end character is excluded
    btUnknown = 4,
};

class TIEditReader {
  public:
    virtual ~TIEditReader() = default;
    // Copies up to count bytes from position on; returns how many, fewer at the end of the
    // buffer and 0 past it, before it (a negative position) and once the buffer is gone.
    virtual int GetText(int position, char* buffer, int count) = 0;
};

// Walks forward through the buffer as it was when the writer was made; positions are offsets
// in that old text. Whatever lies after the writer's last position is kept. Freed, the writer
// puts its text in place as one undoable step, and leaves the buffer untouched when that text
// is the old one; freed while an exception passes, it leaves the buffer as it was, so that a
// walk cut short never stands as the new text. One writer at a time: the last one freed wins.
class TIEditWriter {
  public:
    virtual ~TIEditWriter() = default;
    // Keeps the text up to pos (clamped to the end) and moves there. A pos before the writer's
    // place raises classlib::Exception: the walk only goes forward.
    virtual void CopyTo(int pos) = 0;
    // Drops the text up to pos (clamped to the end) and moves there; raises as CopyTo does.
    virtual void DeleteTo(int pos) = 0;
    // Puts text in at the writer's place.
    virtual void Insert(std::string_view text) = 0;
};

// Lines end at CR LF, a lone CR or a lone LF; after the last line end another, empty line
// begins. A view whose buffer is gone answers as a view of an empty buffer.
class TIEditView {
  public:
    virtual ~TIEditView() = default;
    // index 0: the cursor; 1: the top left of what the view shows. Another index raises
    // classlib::Exception.
    virtual TEditPos GetPos(int index) = 0;
    virtual void SetPos(int index, TEditPos pos) = 0;
    virtual TSize GetViewSize() = 0;
    // The buffer offset of a character: its line's start plus its index. An index past the
    // line's end gives the line's end; a negative one reaches back into the line break before
    // (never before the buffer's start), so that the character before a line's first one can
    // be named; a line past the last gives the buffer's end, one before the first its start.
    virtual int CharPosToPos(TCharPos pos) = 0;
    // Screen position to character (toCharPos true, filling charPos) or back (filling
    // editPos), tabs expanded to stops every 8 columns. Columns count from 1, a column before
    // the first counting as the first; a column inside a tab names the tab. Past a line's end
    // the screen goes on as virtual space: a column beyond it maps to an index as far beyond
    // the line's length, and back. Results that do not fit the 16-bit fields saturate.
    virtual void ConvertPos(bool toCharPos, TEditPos& editPos, TCharPos& charPos) = 0;
};

// Once its buffer is gone (the file closed), an editor interface answers as empty: no reader,
// writer or view, an empty file name and the block of a fresh buffer; setting the block does
// nothing.
class TIEditorInterface : public TInterface {
  public:
    virtual std::string FileName() = 0;
    // Null once the buffer is gone.
    virtual std::unique_ptr<TIEditReader> CreateReader() = 0;
    virtual std::unique_ptr<TIEditWriter> CreateUndoableWriter() = 0;
    virtual int GetViewCount() = 0;
    // Null for an index outside the views.
    virtual std::unique_ptr<TIEditView> GetView(int index) = 0;

    virtual TCharPos GetBlockStart() = 0;
    virtual TCharPos GetBlockAfter() = 0;
    virtual int GetBlockType() = 0;
    virtual bool GetBlockVisible() = 0;
    virtual void SetBlockStart(TCharPos pos) = 0;
    virtual void SetBlockAfter(TCharPos pos) = 0;
    virtual void SetBlockType(int type) = 0;
    virtual void SetBlockVisible(bool visible) = 0;
};

}  // namespace ide
