// Ownership among components: an owner frees every component it still owns when it goes, and a
// component freed earlier leaves its owner's list first, so nothing is freed twice.
#pragma once

#include <vector>

namespace classlib {

class TComponent {
  public:
    // owner may be null; otherwise it frees this component unless it is freed first.
    explicit TComponent(TComponent* owner);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const {
        return components_.at(static_cast<std::size_t>(index));
    }

  private:
    TComponent* owner_;
    std::vector<TComponent*> components_;  // owned, in the order they were created
};

}  // namespace classlib
