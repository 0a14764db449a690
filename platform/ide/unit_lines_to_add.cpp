#include "platform/ide/unit_lines_to_add.h"

namespace ide {

void TUnitLinesToAdd::Count(const std::string& formIdent, int by) {
    if (formIdent.empty()) return;
    for (std::string identifier : {formIdent, "T" + formIdent}) {
        if ((identifiers_[identifier] += by) == 0) identifiers_.erase(identifier);
    }
}

void TUnitLinesToAdd::Add(const TModule& unit, TUnitLines lines) {
    Count(lines.FormIdent, 1);
    byUnit_[&unit] = lines_.size();
    lines_.push_back(std::move(lines));
}

bool TUnitLinesToAdd::RenameForm(const TModule& unit, const TFormNames& old,
                                 const TFormNames& renamed, std::string_view source) {
    const auto waiting = byUnit_.find(&unit);
    if (waiting == byUnit_.end()) return false;
    TUnitLines& own = lines_[waiting->second];
    // The lines of the unit read T + form and form: renamed in them, a class named otherwise
    // would be renamed where it does not stand.
    if (own.FormIdent != old.Form || old.Class != "T" + old.Form ||
        renamed.Class != "T" + renamed.Form) {
        return false;
    }
    // The words every unit line has, which the rename of a form so named would change too.
    static const std::unordered_set<std::string> kLineWords = {"USEFORM", "USEUNIT", "Application",
                                                               "CreateForm", "__classid"};
    if (!sourceIdentifiers_) sourceIdentifiers_ = IdentifiersARenameSees(source);
    for (const std::string* name : {&old.Form, &old.Class, &renamed.Form, &renamed.Class}) {
        // An old name in the source is renamed there too; a new one may make a line the same as
        // one the source has, which then is not added.
        if (kLineWords.contains(*name) || sourceIdentifiers_->contains(*name)) return false;
    }
    // The old names stand in the unit's own lines once each; in another's, they are renamed.
    if (identifiers_.at(old.Form) != 1 || identifiers_.at(old.Class) != 1) return false;
    if (identifiers_.contains(renamed.Form) || identifiers_.contains(renamed.Class)) return false;
    Count(own.FormIdent, -1);
    own.FormIdent = renamed.Form;
    Count(own.FormIdent, 1);
    return true;
}

}  // namespace ide
