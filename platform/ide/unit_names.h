// The names the units of the open project go by, exactly as written: their unit identifiers
// and their form names, a unit without a form going by the empty form name, as the unit
// enumeration reports them. A search for free names asks it of every candidate, so that the
// answer costs the same however many units the project holds.
#pragma once

#include <string>
#include <unordered_map>

namespace ide {

struct TModule;

class TUnitNames {
  public:
    // unit is one of the project's from now on, under the names it has now.
    void Add(const TModule& unit);
    // No unit is the project's any more.
    void Clear();
    // The form of unit takes a new name. False, and nothing changes, when unit is none of the
    // project's.
    bool FormRenamed(const TModule& unit, const std::string& old, const std::string& renamed);
    // Whether a unit has the unit identifier unitName or a form named formName.
    bool Has(const std::string& unitName, const std::string& formName) const;

  private:
    // Two units of a project read from disk may share a name: each is held under it.
    std::unordered_multimap<std::string, const TModule*> units_, forms_;
};

}  // namespace ide
