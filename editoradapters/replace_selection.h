// Replacing the selection of an editor buffer with a text.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ide/editor_interfaces.h"

// Replaces the editor's selection (the block, of any type the IDE knows) with text as one
// undoable step, selects the new text from its start to start + its length on the start line,
// puts view viewIndex's cursor there and scrolls that view to it when it lies outside. A
// whole-line block keeps the line break of its last line. Does nothing when the editor has no
// view viewIndex; raises classlib::Exception "Invalid block type, N", the buffer unchanged, for a
// block type outside 0..3.
void ReplaceSelection(ide::TIEditorInterface& editor, std::int32_t viewIndex,
                      std::string_view text);
