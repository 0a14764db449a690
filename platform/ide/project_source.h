// How the IDE keeps a project's units in its source text, so that the program builds them and
// creates their forms when it starts:
//
//   USEFORM("Unit2.cpp", Form2);                      after the last USE... line, else after
//   USEUNIT("Unit3.cpp");                             the #pragma hdrstop line
//   Application->CreateForm(__classid(TForm2), &Form2);   before Application->Run();
//
// A source without those anchors is left as it is; the unit is in the project all the same.
#pragma once

#include <string>
#include <string_view>

namespace ide {

struct TUnitLines {
    std::string UnitFile;   // as the project source names it: relative to the project's folder
    std::string FormIdent;  // empty for a unit without a form
    bool MainForm = false;  // its form is created first, before every other form
};

// source with the lines of one more unit, in the line ends the source already uses.
std::string AddUnitLines(std::string_view source, const TUnitLines& unit);

}  // namespace ide
