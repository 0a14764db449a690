#include "platform/classlib/components.h"

#include <algorithm>

namespace classlib {

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
    // Newest first, as each one's destructor takes itself out of this list.
    while (!components_.empty()) delete components_.back();
    if (owner_) std::erase(owner_->components_, this);
}

}  // namespace classlib
