// The interfaces one IDE has handed out and that are still alive, so that a test can tell that
// a run gave back every reference it took.
#pragma once

#include <memory>
#include <utility>

namespace ide {

class TInterfaceCount {
  public:
    int Live() const { return live_; }

  private:
    template <class TInterfaceType>
    friend class TCountedHandle;
    int live_ = 0;
};

// The base of every interface object the IDE hands out: it counts itself while it lives. The
// count is shared, so a handle kept past its IDE still has somewhere to count down.
template <class TInterfaceType>
class TCountedHandle : public TInterfaceType {
  public:
    // A copy would count down twice for one count up.
    TCountedHandle(const TCountedHandle&) = delete;
    TCountedHandle& operator=(const TCountedHandle&) = delete;

  protected:
    explicit TCountedHandle(std::shared_ptr<TInterfaceCount> count) : count_(std::move(count)) {
        ++count_->live_;
    }
    ~TCountedHandle() override { --count_->live_; }

    const std::shared_ptr<TInterfaceCount>& Count() const { return count_; }

  private:
    std::shared_ptr<TInterfaceCount> count_;
};

}  // namespace ide
