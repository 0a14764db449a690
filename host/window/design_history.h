// What the designer did to forms, to take back and do again: each step keeps the form as form
// text holds it before and after, so that undoing one puts the form back whole.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ide/form_text.h"
#include "platform/ide/model.h"

class TDesignHistory {
  public:
    // Runs change on form as one step to take back; a change that leaves the form as it was
    // is no step. What was taken back cannot be done again after a new step.
    void Change(ide::TDesignForm& form, const std::function<void()>& change);

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // The form of the step taken back or done again, or null when there was none to take. A
    // form changed since by other hands (a script) or gone ends the history: its steps would
    // undo what the designer never did.
    ide::TDesignForm* Undo();
    ide::TDesignForm* Redo();

  private:
    struct TStep {
        std::weak_ptr<ide::TDesignForm> Form;
        ide::TFormObject Before;
        ide::TFormObject After;
    };
    // Puts step's form back as it was, from the side given, when it is as the other side says.
    ide::TDesignForm* Apply(std::vector<TStep>& from, std::vector<TStep>& to, bool undo);

    std::vector<TStep> undo_;
    std::vector<TStep> redo_;
};
