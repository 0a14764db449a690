/*
 * Checks how a script line is cut into word, delimiter and arguments, and how a property value
 * sheds its quotes. Both tests walk a table of inputs and expected results and name the input when
 * one fails.
 */
#include <gtest/gtest.h>

#include "engine/script_line.h"

namespace {

struct LineCase {
    const char* line;
    const char* word;
    // 0 when the line has no delimiter.
    char delimiter;
    const char* arguments;
};

const LineCase kLines[] = {
    {"--SetVal=a,b", "--SetVal", '=', "a,b"},
    {"--GetVals (a, b)", "--GetVals", '(', "a, b"},
    {"--GetVals (a, b]", "--GetVals", '(', "a, b"},  // whatever the last character is, it goes
    {"--GetVals (a, b", "--GetVals", '(', "a,"},
    {"--X(", "--X", '(', ""},
    {"--MessageBox:x", "--MessageBox", ':', "x"},
    {" --SetVal = a ", "--SetVal", '=', "a"},
    {"\t--SetVal=\tv\x01", "--SetVal", '=', "v"},
    {"Caption=a:b(c)", "Caption", '=', "a:b(c)"},  // the first delimiter decides
    {"Na(me=x", "Na", '(', "me="},
    {"Na:me=x", "Na", ':', "me=x"},
    {":New &Page", "", ':', "New &Page"},
    {"  plain text  ", "  plain text  ", 0, ""},  // no delimiter: all word, untrimmed
    {"", "", 0, ""},
};

TEST(ScriptLine, SplitsAtTheFirstDelimiter) {
    for (const LineCase& c : kLines) {
        // The parenthesis form loses its last character before the blanks are trimmed: "a, b"
        // becomes "a, " and then "a,". Tabs and control characters such as \x01 are trimmed like
        // spaces.
        const TScriptLine line = ClassifyLine(c.line);
        EXPECT_EQ(line.Word, c.word) << c.line;
        EXPECT_EQ(line.Delimiter, c.delimiter) << c.line;
        EXPECT_EQ(line.Arguments, c.arguments) << c.line;
    }
}

// At most one quote goes from each end, so doubled quotes leave one behind. A lone quote gives an
// empty value, and quotes inside stay.
TEST(ScriptLine, PropertyValueLosesOneQuoteAtEachEnd) {
    const std::pair<const char*, const char*> cases[] = {
        {"\"a, b\"", "a, b"}, {"\"", ""},       {"\"\"", ""},           {"abc\"", "abc"},
        {"\"abc", "abc"},     {"a\"b", "a\"b"}, {"\"\"x\"\"", "\"x\""}, {"plain", "plain"},
    };
    for (const auto& [arguments, value] : cases) {
        EXPECT_EQ(PropertyValue(arguments), value) << arguments;
    }
}

}  // namespace
