// The fault markers the status bar counts: every marker the preprocessor writes, and no "<-" of
// the macro's own text.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/classlib/streams.h"
#include "preprocessor/mac.h"
#include "tamblo/Tamblo_markers.h"

namespace {

// The output of macro, and the markers the preprocessor says it wrote into it.
struct Expansion {
    std::string output;
    std::vector<std::string> told;
};

Expansion Expanded(const std::string& macro) {
    classlib::TMemoryStream source(macro);
    Expansion expansion;
    TMac mac(
        &source, [](const std::string&, bool& found, std::string&) { found = false; }, nullptr,
        [&expansion](std::string_view marker) { expansion.told.emplace_back(marker); });
    for (std::string line; mac.NextLine(line);) expansion.output += line + "\r\n";
    return expansion;
}

struct MarkerCase {
    const char* macro;
    int markers;
};

// The markers come from the preprocessor itself, which also tells each one it writes, so that a
// marker it writes and the editor does not know fails here.
TEST(MarkerCount, CountsEveryMarkerThePreprocessorWrites) {
    const MarkerCase cases[] = {
        {"x%y\r\n", 1},                                                // unfinished line
        {"%%IFDEF k\r\n", 1},                                          // unrecognized command
        {"%%definex\r\n", 1},                                          // bad key
        {"%%ldef a\r\n%%define b c\r\n", 1},                           // define while capturing
        {"%%ldefx\r\n", 1},                                            // bad lkey
        {"%%ldef a\r\n%%ldef b\r\n%%endldef b\r\n", 2},                // ldefine while capturing
        {"%%ldef a v\r\n", 1},                                         // had value
        {"x%%ldef a%\r\n", 1},                                         // not on own line
        {"%%endldefx\r\n", 1},                                         // bad endkey
        {"%%endldef a\r\n", 1},                                        // not defining
        {"%%ldef a\r\nv\r\n%%endldef b\r\n", 1},                       // but wanted
        {"%%ldef a\r\n%%endldef a\r\n", 1},                            // premature
        {"%%ldef a\r\nv\r\nw\r\n%%endldef a\r\n", 1},                  // too many lines
        {"%%ifdef k\r\n%%endif\r\n", 1},                               // unknown cond
        {"%%endif\r\n", 1},                                            // extra end
        {"%%define k v\r\n%%ifdefS k\r\n%%endif\r\n%%endifS\r\n", 1},  // endif, wanted
        {"%%ldef a\r\n", 1},                                           // open capture at the end
        {"%%define k v\r\n%%ifdef k\r\n", 1},                          // ifs outstanding
        {"%%definex\r\n%%endif\r\n%%ifdef k\r\n", 3},                  // one line may hold several
    };
    for (const MarkerCase& c : cases) {
        const Expansion expansion = Expanded(c.macro);
        EXPECT_EQ(CountMarkers(expansion.output), c.markers) << c.macro << expansion.output;
        EXPECT_EQ(expansion.told.size(), std::size_t(c.markers)) << c.macro;
        for (const std::string& marker : expansion.told)
            EXPECT_EQ(CountMarkers(marker), 1) << marker;
    }
}

// Nor is the text of an unknown key that the preprocessor did not write for one.
TEST(MarkerCount, TheMacrosOwnArrowsAreNoMarkers) {
    const TFaults faults;
    for (const char* text : {"a <- b", "<-", "<-bad key x", "x<-ENDIFS", "***undefined-k***",
                             "-> <- UNKNOWN COND k"}) {
        EXPECT_EQ(CountMarkers(text), 0) << text;
        EXPECT_FALSE(faults.Held(text)) << text;
    }
    EXPECT_TRUE(faults.Held("a <- b <-UNKNOWN COND k->"));
    EXPECT_FALSE(faults.Held(""));
}

}  // namespace
