// A form renamed in the designer: its class and variable follow it through the code the IDE
// wrote for it, as a form designer carries a rename through.

#include "platform/classlib/exceptions.h"
#include "platform/classlib/sysutils.h"
#include "platform/ide/form_rename.h"
#include "platform/ide/ide.h"

namespace ide {

void TIde::FollowFormRename(const std::shared_ptr<TModule>& module, const TFormNames& old,
                            const TFormNames& renamed) {
    if (const auto other = FindFormModule(renamed.Form); other && other != module) {
        throw classlib::Exception("A form named " + renamed.Form + " is in the IDE already");
    }
    for (TEditBuffer* code : {module->Source.get(), module->Header.get()}) {
        if (!code) continue;
        std::string text = RenameFormInCode(code->Text(), old, renamed);
        if (text != code->Text()) code->SetText(std::move(text));
    }
    if (unitNames_.FormRenamed(*module, old.Form, renamed.Form)) {
        TEditBuffer& source = *project_->Source->Source;
        // Renamed in the lines that wait to be added when that is all the rename changes, so
        // that renaming each new form does not cost a pass over the whole source.
        const bool waiting =
            source.Deferring() &&
            pendingUnitLines_->RenameForm(*module, old, renamed, source.TextBeforeDeferred());
        if (!waiting) {
            std::string text = RenameFormInProjectSource(source.Text(), old, renamed);
            if (text != source.Text()) source.SetText(std::move(text));
        }
    }
    if (const auto found = byForm_.find(classlib::LowerCase(old.Form));
        found != byForm_.end() && found->second == module) {
        byForm_.erase(found);
        FormNameFreed(old.Form);
    }
    byForm_.emplace(classlib::LowerCase(renamed.Form), module);
}

}  // namespace ide
