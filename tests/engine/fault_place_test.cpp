// Error boxes name the macro line a fault came from, as FILE:LINE.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "support/case_name.h"

namespace {

using ::testing::ElementsAre;

// One macro and the error boxes it must cause. The lists errors and lines run in parallel: box i
// shows errors[i] and names lines[i], so a new case needs both at the same length and in the order
// the boxes appear.
struct FaultPlaceCase {
    std::string name;
    std::string macro;
    std::vector<std::string> errors;
    std::vector<int> lines;  // the line each error box names
};

// GoogleTest prints a parameter through this operator, so a failure shows the case name.
std::ostream& operator<<(std::ostream& out, const FaultPlaceCase& c) {
    return out << c.name;
}

const FaultPlaceCase kFaultPlaces[] = {
    {"ACommandNamesItsLine",
     "%% a note\r\n"
     "--SetVal=ok,1\r\n"
     "\r\n"
     "--SetVal=broken\r\n",
     {"Bad SetVal command"},
     {4}},
    {"AnUndefinedKeyNamesItsLine",
     "--SetVal=ok,1\r\n"
     "--SetVal=a,%missing%\r\n",
     {"***undefined-missing***"},
     {2}},
    {"ALineMadeByAReferenceNamesTheReference",
     "%%define run --SetVal=broken\r\n"
     "%%ldef also\r\n"
     "--SetVal=alsoBroken\r\n"
     "%%endldef also\r\n"
     "%run%\r\n"
     "%also%\r\n",
     {"Bad SetVal command", "Bad SetVal command"},
     {5, 6}},
    {"AnUndefinedKeyInsideACaptureNamesItsLine",
     "%%ldef k\r\n"
     "[%missing%]\r\n"
     "%%endldef k\r\n"
     "--SetVal=k,%k%\r\n",
     {"***undefined-missing***"},
     {2}},
    {"ACommandPastAFullCaptureNamesItsLine",
     "%%ldef k\r\n"
     "a\r\n"
     "b\r\n"
     "c\r\n"
     "--SetVal=broken\r\n",
     {"Bad SetVal command"},
     {5}},
    {"AFaultInTheSourceTextNamesTheSourceLine",
     "%%define bNotes\r\n"
     "%%ifdefS xScript\r\n"
     "--CreateFile=Notes,.txt,,bNotes+,cmShowSource\r\n"
     "--CreateForm=broken\r\n"
     "%%endifS\r\n"
     "%%ifdef bNotes\r\n"
     "text %missing%\r\n"
     "%%endif\r\n",
     {"***undefined-missing***",
      "Bad arguments to CreateForm. Need "
      "Ancestor,Form,Unit,Dir,Code,Flags. Not broken"},
     {7, 4}},
};

class FaultPlaces : public EngineTest, public testing::WithParamInterface<FaultPlaceCase> {};

TEST_P(FaultPlaces, EachBoxNamesTheLineItCameFrom) {
    const FaultPlaceCase& c = GetParam();
    RunText(c.macro);
    EXPECT_EQ(UI.Errors(), c.errors);
    std::vector<std::string> places;
    // RunText was called without a name, so the macro file has the default name test.mac.
    for (int line : c.lines) places.push_back(MacroPath("test.mac") + ":" + std::to_string(line));
    EXPECT_EQ(UI.ErrorPlaces(), places);
}

INSTANTIATE_TEST_SUITE_P(, FaultPlaces, testing::ValuesIn(kFaultPlaces),
                         testing_support::CaseName());

using FaultPlaceTest = EngineTest;

TEST_F(FaultPlaceTest, ACalledMacroNamesItsOwnFileAndLine) {
    const std::string inner = Dir.Write("inner.mac", "\r\n--SetVal=broken\r\n");
    RunText(
        "--SetVal=ok,1\r\n"
        "--Call=" +
        inner +
        "\r\n"
        "--Call=\r\n"  // a macro with no name cannot start: its caller's line is named
        "--SetVal=broken\r\n");
    EXPECT_THAT(UI.Errors(),
                ElementsAre("Bad SetVal command", "Macro  not found", "Bad SetVal command"));
    const std::string outer = MacroPath("test.mac");
    EXPECT_THAT(UI.ErrorPlaces(), ElementsAre(inner + ":2", outer + ":3", outer + ":4"));
}

}  // namespace
