/*
 * Keeps what was done to forms as two stacks of before-and-after snapshots. Change pushes a step
 * on one and empties the other; Undo and Redo are the same Apply with stacks and sides swapped,
 * which restores a form only while it still equals the side being left.
 */
#include "host/window/design_history.h"

#include "platform/ide/form_restore.h"
#include "platform/ide/project_files.h"

void TDesignHistory::Change(ide::TDesignForm& form, const std::function<void()>& change) {
    ide::TFormObject before = ide::FormObjectOf(form);
    change();
    ide::TFormObject after = ide::FormObjectOf(form);
    if (after == before) return;
    undo_.push_back({form.weak_from_this(), std::move(before), std::move(after)});
    redo_.clear();
}

ide::TDesignForm* TDesignHistory::Undo() {
    return Apply(undo_, redo_, true);
}

ide::TDesignForm* TDesignHistory::Redo() {
    return Apply(redo_, undo_, false);
}

ide::TDesignForm* TDesignHistory::Apply(std::vector<TStep>& from, std::vector<TStep>& to,
                                        bool undo) {
    if (from.empty()) return nullptr;
    TStep step = std::move(from.back());
    from.pop_back();
    const std::shared_ptr<ide::TDesignForm> form = step.Form.lock();
    if (!form || ide::FormObjectOf(*form) != (undo ? step.After : step.Before)) {
        undo_.clear();
        redo_.clear();
        return nullptr;
    }
    ide::RestoreForm(*form, undo ? step.Before : step.After);
    to.push_back(std::move(step));
    // The lock ends on return, so the pointer holds only while the form's owner keeps it.
    return form.get();
}
