// Components made from form text: the designer's undo puts a form back as form text held it,
// and its paste adds what form text holds to a form.
#pragma once

#include <memory>

#include "platform/ide/form_text.h"
#include "platform/ide/model.h"

namespace ide {

// Makes object and what it holds inside parent, with their properties, in the order the form
// text lists them; each keeps its name unless another component of the form has it, when it
// gets the name the IDE gives a new one of its class. Returns the component made for object.
std::shared_ptr<TDesignComponent> AddFormObject(TDesignForm& form,
                                                const std::shared_ptr<TDesignComponent>& parent,
                                                const TFormObject& object);

// Makes form's components and properties those of snapshot (what FormObjectOf gave for this
// form), with the same names; the form counts as modified. The form's own name and class stay
// as they are.
void RestoreForm(TDesignForm& form, const TFormObject& snapshot);

}  // namespace ide
