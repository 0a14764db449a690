// What a form's new name changes in the code that names it: its class and its form variable
// in its unit and header, and its lines in the project source. Only code is touched; texts in
// quotes and comments stay as they were written.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

namespace ide {

struct TFormNames {
    std::string Form;   // the form variable, such as Form1
    std::string Class;  // the form's class, such as TForm1
};

// code with every identifier that is old.Form or old.Class replaced by its new counterpart.
std::string RenameFormInCode(std::string_view code, const TFormNames& old,
                             const TFormNames& renamed);

// A project source whose USEFORM and CreateForm lines name the form by its new names; its other
// lines, which the user wrote, are left alone.
std::string RenameFormInProjectSource(std::string_view source, const TFormNames& old,
                                      const TFormNames& renamed);

// The forms the USEFORM and CreateForm lines of source are for: the rename of a form none of
// them is for leaves source as it is.
std::unordered_set<std::string> FormsOfUnitLines(std::string_view source);

}  // namespace ide
