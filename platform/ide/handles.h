// The interface objects the IDE hands out for its modules, forms and components.
#pragma once

#include <memory>

#include "platform/ide/component_library.h"
#include "platform/ide/counted_handle.h"
#include "platform/ide/model.h"

namespace ide {

// Each returns a new handle holding one reference, counted in count. library, the IDE's,
// outlives every handle: it says which classes a form can create.
TIModuleInterface* NewModuleInterface(std::weak_ptr<TModule> module,
                                      std::shared_ptr<TInterfaceCount> count,
                                      const TComponentLibrary& library);
TIFormInterface* NewFormInterface(std::weak_ptr<TDesignForm> form,
                                  std::shared_ptr<TInterfaceCount> count,
                                  const TComponentLibrary& library);
TIComponentInterface* NewComponentInterface(std::weak_ptr<TDesignComponent> component,
                                            std::shared_ptr<TInterfaceCount> count);

}  // namespace ide
