// The IDE's editor interfaces over its buffers. A handle holds its buffer weakly: the project
// that owns the buffer may close it while a handle, reader, writer or view is still out, and
// they then answer as empty instead of reaching freed memory.
#pragma once

#include <memory>

#include "platform/ide/counted_handle.h"
#include "platform/ide/edit_buffer.h"
#include "platform/ide/editor_interfaces.h"

namespace ide {

// A new editor interface over buffer, holding the one reference the caller gives back with
// Release. It, and every reader, writer and view it creates, counts itself in count while it
// lives.
TIEditorInterface* NewEditorInterface(std::weak_ptr<TEditBuffer> buffer,
                                      std::shared_ptr<TInterfaceCount> count);

}  // namespace ide
