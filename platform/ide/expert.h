// Experts: what a package adds to the IDE. The IDE lists each expert where its style says (a
// project expert on its page of the new-items dialog, with its glyph, name and comment) and
// calls Execute when the user picks it.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/classlib/resources.h"
#include "platform/ide/interfaces.h"

namespace ide {

enum TExpertStyle : int { esStandard = 0, esForm = 1, esProject = 2, esAddIn = 3 };

enum TExpertStateItem : int { esEnabled = 0, esChecked = 1 };

// A set of TExpertStateItem.
class TExpertState {
  public:
    constexpr TExpertState() = default;
    constexpr TExpertState(std::initializer_list<TExpertStateItem> items) {
        for (TExpertStateItem item : items) bits_ |= Bit(item);
    }
    constexpr bool Contains(TExpertStateItem item) const { return (bits_ & Bit(item)) != 0; }
    constexpr bool operator==(const TExpertState&) const = default;

  private:
    static constexpr unsigned Bit(TExpertStateItem item) { return 1u << item; }
    unsigned bits_ = 0;
};

// The IDE holds the one reference an expert is registered with for as long as it runs.
class TIExpert : public TInterface {
  public:
    virtual std::string GetName() = 0;
    virtual std::string GetAuthor() = 0;
    virtual std::string GetComment() = 0;
    // The page of the new-items dialog that lists a project or form expert.
    virtual std::string GetPage() = 0;
    // The icon shown beside the name; the expert keeps it.
    virtual classlib::HICON GetGlyph() = 0;
    virtual TExpertStyle GetStyle() = 0;
    virtual TExpertState GetState() = 0;
    // Unique among all experts: "Vendor.Name".
    virtual std::string GetIDString() = 0;
    // The text of the expert's menu item, for an add-in expert.
    virtual std::string GetMenuText() = 0;
    // Called when the user picks the expert. Modal: returns when the expert's work is done.
    virtual void Execute() = 0;
};

}  // namespace ide
