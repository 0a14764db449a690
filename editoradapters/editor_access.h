// The reader and the undoable writer of an editor, which the editor refuses once its buffer is
// gone: the adapters then raise instead of reading nothing or dropping what they would write.
#pragma once

#include <memory>

#include "platform/ide/editor_interfaces.h"

// Both raise classlib::Exception "The editor's buffer is closed" when the editor gives none.
std::unique_ptr<ide::TIEditReader> OpenReader(ide::TIEditorInterface& editor);
std::unique_ptr<ide::TIEditWriter> OpenWriter(ide::TIEditorInterface& editor);
