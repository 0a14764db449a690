// The interface objects the IDE hands out for its modules, forms and components.
#pragma once

#include <memory>

#include "platform/ide/counted_handle.h"
#include "platform/ide/model.h"

namespace ide {

// Each returns a new handle holding one reference, counted in count.
TIModuleInterface* NewModuleInterface(std::weak_ptr<TModule> module,
                                      std::shared_ptr<TInterfaceCount> count);
TIFormInterface* NewFormInterface(std::weak_ptr<TDesignForm> form,
                                  std::shared_ptr<TInterfaceCount> count);
TIComponentInterface* NewComponentInterface(std::weak_ptr<TDesignComponent> component,
                                            std::shared_ptr<TInterfaceCount> count);

// The text a property's value shows, as the component interface reads it.
std::string ValueText(const TFormValue& value);

}  // namespace ide
