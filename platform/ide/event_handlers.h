// The code an event property puts into its form's unit: an empty handler in the source and its
// declaration in the header's published section, each once.
#pragma once

#include <string_view>

#include "platform/ide/model.h"

namespace ide {

void AddEventHandler(TModule& module, std::string_view formIdent, std::string_view handler);

}  // namespace ide
