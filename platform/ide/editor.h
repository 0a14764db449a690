// The editor interface the IDE hands out for one buffer.
#pragma once

#include <memory>

#include "platform/ide/counted_handle.h"
#include "platform/ide/edit_buffer.h"
#include "platform/ide/editor_interfaces.h"

namespace ide {

// A new handle (one reference, counted in count) onto buffer; once the buffer is gone it
// answers as empty.
TIEditorInterface* NewEditorInterface(std::weak_ptr<TEditBuffer> buffer,
                                      std::shared_ptr<TInterfaceCount> count);

}  // namespace ide
