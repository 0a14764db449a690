// A form put back as it was: the designer's undo keeps what form text holds of a form, and
// this makes the form hold it again.
#pragma once

#include "platform/ide/form_text.h"
#include "platform/ide/model.h"

namespace ide {

// Makes form's components and properties those of snapshot (what FormObjectOf gave for this
// form), in the same order and with the same names; the form counts as modified. The form's
// own name and class stay as they are. Raises classlib::Exception for a snapshot whose names
// are no identifiers or are used twice, the form then holding what was made up to there.
void RestoreForm(TDesignForm& form, const TFormObject& snapshot);

}  // namespace ide
