// The lines of an editor buffer as a string list, each tagged with the offset at which it began
// in the buffer when the lines were last loaded, with conversions between buffer offsets and
// character positions. The tags describe the buffer as it was loaded: a line put in place of
// another keeps its offset, an inserted line has 0, and nothing recomputes them but a load.
// The editor itself is not kept; every operation that touches the buffer is handed one.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/classlib/strings.h"
#include "platform/ide/editor_interfaces.h"

class TEditorStrings {
  public:
    explicit TEditorStrings(ide::TIEditorInterface& editor) { LoadFromEditor(editor); }
    virtual ~TEditorStrings() = default;

    // Replaces the lines with the buffer's. Raises classlib::Exception, the lines left as they
    // were, when the editor's buffer is gone.
    void LoadFromEditor(ide::TIEditorInterface& editor);
    // Replaces the whole buffer with the lines, each followed by CR LF, as one undoable step.
    // Raises classlib::Exception when the editor's buffer is gone.
    void SaveToEditor(ide::TIEditorInterface& editor) const;

    // A line index outside the lines raises EStringListError, here and below.
    const std::string& Get(int index) const { return Lines.Strings(index); }
    void Put(int index, std::string text) { Lines.SetString(index, std::move(text)); }
    // The line's tag: its start offset, an integer in the object slot.
    void* GetObject(int index) const { return Lines.Objects(index); }
    void PutObject(int index, void* object) { Lines.SetObject(index, object); }
    int GetCount() const { return Lines.Count(); }
    void Clear() { Lines.Clear(); }
    void Delete(int index) { Lines.Delete(index); }
    void Insert(int index, std::string text) { Lines.Insert(index, std::move(text)); }

    // The start offset of the line at 0-based index.
    virtual std::int32_t GetPosition(int index) const;
    virtual ide::TCharPos GetCharPos(int index) const { return PosToCharPos(GetPosition(index)); }
    // The offset of a character; an index past its line's end gives the line's end, a
    // negative one the line's start.
    std::int32_t CharPosToPos(const ide::TCharPos& charPos) const;
    // The character at an offset, found by binary search over the line offsets; an offset in a
    // line break gives the index just past its line. An offset before the first line, or any
    // offset when there are no lines, raises EStringListError.
    ide::TCharPos PosToCharPos(std::int32_t pos) const;

  private:
    classlib::TStringList Lines;
};
