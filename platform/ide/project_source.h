// How the IDE keeps a project's units in its source text, so that the program builds them and
// creates their forms when it starts:
//
//   USEFORM("Unit2.cpp", Form2);                      after the last USE... line, else after
//   USEUNIT("Unit3.cpp");                             the #pragma hdrstop line
//   Application->CreateForm(__classid(TForm2), &Form2);   before Application->Run();
//
// A source without those anchors is left as it is; the unit is in the project all the same.
// A line that is there already is never added again, so that a save interrupted after the
// project source was written, and the run made again, leaves each unit named once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ide {

struct TUnitLines {
    std::string UnitFile;   // as the project source names it: relative to the project's folder
    std::string FormIdent;  // empty for a unit without a form
    bool MainForm = false;  // its form is created first, before every other form
};

// source with the lines of more units, added in order as one unit after the other would add
// them, in the line ends the source already uses.
std::string AddUnitLines(std::string_view source, const std::vector<TUnitLines>& units);

// source without the USE... lines that name these units' files and the lines that create
// their forms.
std::string RemoveUnitLines(std::string_view source, const std::vector<TUnitLines>& units);

// The units the USEFORM and USEUNIT lines of source name, in order; MainForm is never set.
std::vector<TUnitLines> NamedUnits(std::string_view source);

}  // namespace ide
