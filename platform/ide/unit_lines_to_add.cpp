#include "platform/ide/unit_lines_to_add.h"

namespace ide {

void TUnitLinesToAdd::Add(const TModule& unit, TUnitLines lines) {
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
    for (const std::string* name : {&old.Form, &old.Class}) {
        if (kLineWords.contains(*name)) return false;
    }
    // A rename changes only its form's lines, the waiting ones of no other unit: a line of the
    // source for the old name is renamed there too, and one for the new name may be the same as
    // a renamed line, which then is not added.
    if (!sourceForms_) sourceForms_ = FormsOfUnitLines(source);
    if (sourceForms_->contains(old.Form) || sourceForms_->contains(renamed.Form)) return false;
    own.FormIdent = renamed.Form;
    return true;
}

}  // namespace ide
