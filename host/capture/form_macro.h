// A form made into a macro that makes it again: run as a script, the macro creates the form, its
// components in the order the form file nests them, their properties and pages, and takes the
// unit's and header's text from its own template sections, with the form's, unit's and
// ancestor's names as references, so that it makes the form again under any name.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/ide/form_text.h"
#include "platform/ide/model.h"

namespace host {

struct TFormSource {
    ide::TFormObject Form;   // as read from the form file
    std::string Ancestor;    // the identifier the form's class derives from, such as Form
    std::string UnitName;    // the unit the form belongs to, such as Main
    std::string UnitText;    // the unit's source as saved, empty when there is none
    std::string HeaderText;  // the unit's header as saved, empty when there is none
    std::string Origin;      // the form file's name, for the macro's first line
};

struct TFormMacro {
    std::string Text;  // the macro, every line ending CR LF
    // The pictures the macro loads, by file name, and their bytes: a form keeps a picture only
    // as data, and a script loads one only from a file.
    std::vector<std::pair<std::string, std::string>> Pictures;
};

// What a module the IDE holds gives to make its form into a macro.
TFormSource FormSourceOf(const ide::TModule& module);

// The macro that makes source.Form again. A picture is loaded from pictureFolder + "/" + its
// file name (pictureStem, the component's name and the picture's suffix). Raises
// classlib::Exception, naming the component and the property, for a value no script line can
// give: text with a line break, or a list line holding the two characters that split lines.
TFormMacro MakeFormMacro(const TFormSource& source, const std::string& pictureFolder,
                         const std::string& pictureStem);

}  // namespace host
