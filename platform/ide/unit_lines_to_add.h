// The lines of units new to the project that its source is yet to get, gathered so that the
// source takes them all in one pass when it is next read. A form renamed while its unit's lines
// wait is renamed in them alone, without that pass, where the rename could change nothing else
// of the source: the source then reads as if the lines had been added before the rename.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/ide/form_rename.h"
#include "platform/ide/project_source.h"

namespace ide {

struct TModule;

class TUnitLinesToAdd {
  public:
    void Add(const TModule& unit, TUnitLines lines);
    const std::vector<TUnitLines>& Lines() const { return lines_; }
    // The form of unit takes a new name, in source, the text these lines are to be added to.
    // False, and nothing changes, unless the rename changes nothing but the lines of unit, and
    // these are waiting: the source must then be renamed in as it stands once they are added.
    bool RenameForm(const TModule& unit, const TFormNames& old, const TFormNames& renamed,
                    std::string_view source);

  private:
    std::vector<TUnitLines> lines_;
    std::unordered_map<const TModule*, std::size_t> byUnit_;  // where in lines_
    // The forms the source's own unit lines are for, read once a rename asks: the source does
    // not change while lines wait.
    std::optional<std::unordered_set<std::string>> sourceForms_;
};

}  // namespace ide
