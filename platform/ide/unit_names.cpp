/*
 * Files each unit under its identifier and its form name in two hash maps, which Add fills and
 * Clear empties together.
 */
#include "platform/ide/unit_names.h"

#include "platform/ide/model.h"

namespace ide {

void TUnitNames::Add(const TModule& unit) {
    units_.emplace(unit.Ident, &unit);
    forms_.emplace(unit.Form ? unit.Form->Name() : std::string(), &unit);
}

void TUnitNames::Clear() {
    units_.clear();
    forms_.clear();
}

bool TUnitNames::FormRenamed(const TModule& unit, const std::string& old,
                             const std::string& renamed) {
    // Other units may hold the same form name, so the entry is found by the unit's address;
    // erasing by name would drop theirs too.
    auto [at, end] = forms_.equal_range(old);
    while (at != end && at->second != &unit) ++at;
    if (at == end) return false;
    forms_.erase(at);
    forms_.emplace(renamed, &unit);
    return true;
}

bool TUnitNames::Has(const std::string& unitName, const std::string& formName) const {
    return units_.contains(unitName) || forms_.contains(formName);
}

}  // namespace ide
