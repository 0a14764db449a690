#include <gtest/gtest.h>

#include <vector>

#include "platform/classlib/components.h"

namespace {

// Notes its own destruction, so that a test sees who freed what, and how often.
class Tracked : public classlib::TComponent {
  public:
    Tracked(classlib::TComponent* owner, std::vector<int>& freed, int id)
        : classlib::TComponent(owner), freed_(freed), id_(id) {}
    ~Tracked() override { freed_.push_back(id_); }

  private:
    std::vector<int>& freed_;
    int id_;
};

TEST(Components, AnOwnerFreesWhatItStillOwnsAndNothingTwice) {
    std::vector<int> freed;
    {
        Tracked owner(nullptr, freed, 0);
        new Tracked(&owner, freed, 1);
        auto* early = new Tracked(&owner, freed, 2);
        auto* grandchild = new Tracked(early, freed, 3);
        new Tracked(&owner, freed, 4);
        delete grandchild;
        EXPECT_EQ(early->ComponentCount(), 0);
        delete early;  // leaves its owner's list
        EXPECT_EQ(owner.ComponentCount(), 2);
        EXPECT_EQ(owner.Components(1)->Owner(), &owner);
    }
    EXPECT_EQ(freed, (std::vector<int>{3, 2, 0, 4, 1}));
}

}  // namespace
