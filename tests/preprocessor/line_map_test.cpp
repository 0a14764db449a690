// The line map: the macro line each output line began on, and the line a handler is called from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "preprocessor/mac.h"
#include "support/case_name.h"

namespace {

struct LineMapCase {
    std::string name;
    std::string macro;
    std::vector<std::string> lines;
    // Counted from 1 and parallel to lines, so a row needs as many entries here as there.
    std::vector<int> origins;  // one for each line
};

std::ostream& operator<<(std::ostream& out, const LineMapCase& c) {
    return out << c.name;
}

// Only "on" is known: as "1". "off" is known as empty.
void Lookup(const std::string& key, bool& found, std::string& value) {
    // Other keys leave both arguments as they came, so that a definition in the macro can still
    // answer, as k does in several rows.
    if (key == "on" || key == "off") {
        found = true;
        value = key == "on" ? "1" : "";
    }
}

const LineMapCase kLineMapCases[] = {
    {"EmptyTextIsLineOne", "", {""}, {1}},
    {"EachLineItsOwn", "a\r\nb\nc", {"a", "b", "c", ""}, {1, 2, 3, 3}},
    {"LastLineEndOpensOneMore", "a\r\n", {"a", ""}, {1, 2}},
    {"LoneCrIsNoLineEnd", "a\rb\r\nc\r\n", {"a\rb", "c", ""}, {1, 2, 3}},
    {"DirectiveAndCommentLinesCountButGiveNoLine",
     "%%define k v\r\n%% a note\r\n\r\nx %k%\r\n",
     {"", "x v", ""},
     {3, 4, 5}},
    {"SwitchedOffLinesCount",
     "%%ifdef off\r\nhidden\r\n%%endif\r\nshown\r\n",
     {"shown", ""},
     {4, 5}},
    {"AMarkerOpensItsLineOnTheDirectivesLine",
     "%%ifdef nokey\r\nhidden\r\n%%endif\r\nafter\r\n",
     {"<-UNKNOWN COND nokey->after", ""},
     {1, 5}},
    {"ALineThatBeginsWithAReferenceBeginsThere",
     "%%ifdef on\r\n%on%%%endif%\r\ntail\r\n",
     {"1", "tail", ""},
     {2, 3, 4}},
    {"ACaptureGivesNoLineAndItsReferenceBeginsWhereItStands",
     "%%ldef k\r\nbody %on%\r\n%%endldef k\r\n\r\nuse %k%\r\n",
     {"", "use body 1", ""},
     {4, 5, 6}},
    {"TextPastAFullCaptureBeginsOnItsOwnLine",
     "%%ldef k\r\na\r\nb\r\nc\r\n--SetVal=x\r\n",
     {"--SetVal=x", "<-DEFINE k WAS NOT ENDDEF'D->", ""},
     {5, 6, 6}},
    {"TooManyLinesOnTheEndingLine",
     "%%ldef k\r\na\r\nb\r\n%%endldef k\r\n",
     {"<-ENDDEF k TOO MANY LINES :ab: lines=2->", ""},
     {4, 5}},
    {"EndMarkersOnTheLastLine",
     "x\r\n%%ifdefS on\r\n%%ifdef on\r\ny",
     {"x", "y", "<-IFS OUTSTANDING: _ S ->", ""},
     {1, 4, 4, 4}},
    {"AnUnfinishedSpanAtTheEnd", "a\r\nb%on", {"a", "b<-UNFINISHED LINE->", ""}, {1, 2, 2}},
};

class LineMap : public testing::TestWithParam<LineMapCase> {};

TEST_P(LineMap, EachLineKnowsWhereItBegan) {
    const LineMapCase& c = GetParam();
    classlib::TMemoryStream stream(c.macro);
    TMac mac(&stream, Lookup, nullptr);
    // Zero stands for no line delivered yet, which cannot be confused with a real line because
    // those start at 1.
    EXPECT_EQ(mac.DeliveredLine(), 0);
    std::vector<std::string> lines;
    std::vector<int> origins;
    std::string line;
    while (mac.NextLine(line)) {
        lines.push_back(line);
        origins.push_back(mac.DeliveredLine());
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(origins, c.origins);

    // The -1 is there to be replaced: if ExpandMacro appended to the vector instead of filling it
    // afresh, the comparison would fail on this first element.
    std::vector<int> expanded{-1};
    classlib::TMemoryStream again(c.macro);
    ExpandMacro(&again, Lookup, nullptr, &expanded);
    EXPECT_EQ(expanded, c.origins);

    // Lines appended a few at a time: after each call, the line the last of them began on.
    classlib::TMemoryStream appended(c.macro);
    TMac appending(&appended, Lookup, nullptr);
    std::string out;
    for (bool more = true; more;) {
        // Asking for one character more than out already holds makes the call stop after the next
        // line, so DeliveredLine can be checked at each step.
        more = appending.AppendLines(out, out.size() + 1);
        // Counted afresh over all of out, because a call does not say how many lines it added.
        // Only CR LF pairs count, so the lone CR kept inside "a\rb" does not disturb the number.
        std::size_t count = 0;
        for (std::size_t at = out.find("\r\n"); at != std::string::npos;
             at = out.find("\r\n", at + 2))
            ++count;
        // This must stop the test and not merely record a failure, since a count of 0 would make
        // the index count - 1 below wrap round to a huge value.
        ASSERT_TRUE(count > 0 && count <= c.origins.size()) << count;
        EXPECT_EQ(appending.DeliveredLine(), c.origins[count - 1]) << "after line " << count;
    }
}

INSTANTIATE_TEST_SUITE_P(, LineMap, testing::ValuesIn(kLineMapCases), testing_support::CaseName());

// What a handler is told, with the line the scan was on when it was told.
struct Told {
    std::string text;
    int line;
    // EXPECT_EQ on vectors of Told needs this comparison, and the operator<< below makes a
    // mismatch readable.
    bool operator==(const Told&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Told& told) {
    return out << told.line << ": " << told.text;
}

TEST(LineMapHandlers, FaultsAreToldOnTheLineOfTheirReferenceOrDirective) {
    classlib::TMemoryStream stream(
        "ok\r\n"
        "a %zz% b\r\n"
        "%%ldef k\r\n"
        "%yy%\r\n"
        "%%endldef k\r\n"
        "%%ifdef off\r\n"
        "%%define\r\n"  // a marker in switched-off text: dropped
        "%%endifS\r\n"  // an end whose tag differs: shown all the same
        "%%endif\r\n"
        "%%ifdef on\r\n"
        "x%xx");
    std::vector<Told> errors;
    std::vector<Told> markers;
    // The handlers are built before the TMac they need to ask, so they reach it through this
    // pointer. It is set right after construction and before the first NextLine; a handler called
    // earlier would dereference null.
    const TMac* scanning = nullptr;
    TMac mac(
        &stream, Lookup,
        [&](const std::string& message) {
            errors.push_back({message, scanning->ScanLine()});
        },
        [&](std::string_view marker) {
            // The marker is copied into a string so that the record does not depend on how long
            // the view stays valid.
            markers.push_back({std::string(marker), scanning->ScanLine()});
        });
    scanning = &mac;
    std::string line;
    // The lines are not looked at; the loop drives the scan to the end, where the last two markers
    // arise.
    while (mac.NextLine(line)) {
    }
    EXPECT_EQ(errors, (std::vector<Told>{{"***undefined-zz***", 2}, {"***undefined-yy***", 4}}));
    EXPECT_EQ(markers, (std::vector<Told>{{"<-ENDIF S, WANTED _->", 8},
                                          {"<-UNFINISHED LINE->", 11},
                                          {"<-IFS OUTSTANDING: _ ->", 11}}));
    EXPECT_EQ(mac.ScanLine(), 11);
}

TEST(LineMapHandlers, AMarkerTakenIntoACaptureIsNotTold) {
    classlib::TMemoryStream stream("%%ldef k\r\n%%bogus\r\n%%endldef k\r\n%k%\r\n");
    std::vector<std::string> markers;
    TMac mac(&stream, Lookup, nullptr,
             [&](std::string_view marker) { markers.emplace_back(marker); });
    std::string line;
    // One call reaches the value, because neither the ldef nor its end gives a line of its own.
    ASSERT_TRUE(mac.NextLine(line));
    EXPECT_EQ(line, "<-UNRECOGNIZED COMMAND ON SINGLE-LINE bogus->");  // the value, a text now
    EXPECT_TRUE(markers.empty());
}

}  // namespace
