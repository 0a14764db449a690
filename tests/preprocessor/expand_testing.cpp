/*
 * Expands one macro four times and requires the same text each time. The lines taken through
 * NextLine are recorded and joined, and ExpandMacro and two stepped AppendLines runs must equal
 * the result. Each run has a fresh stream, but all share the lookup, so its checks on found and
 * value apply to each. Only the first run has an error handler, which keeps an error from being
 * recorded more than once.
 */
#include "expand_testing.h"

#include <gtest/gtest.h>

#include "preprocessor/mac.h"

namespace {

// The expansion through AppendLines, asked for one line a call, so that the scan pauses after
// each line; with alternate, every other line is taken through NextLine instead.
std::string AppendedInSteps(const std::string& macro, const TMacLookupEvent& lookup,
                            bool alternate) {
    classlib::TMemoryStream stream(macro);
    TMac mac(&stream, lookup, nullptr);
    std::string out;
    std::string line;
    // Without alternate, turn stays false and only AppendLines is used; with it, turn goes false,
    // true, false, starting with AppendLines.
    for (bool turn = false;; turn = alternate && !turn) {
        if (turn) {
            if (!mac.NextLine(line)) break;
            out += line + "\r\n";
        } else if (!mac.AppendLines(out, out.size() + 1)) {
            break;
        }
    }
    const std::string whole = out;
    EXPECT_FALSE(mac.AppendLines(out, std::string::npos));
    EXPECT_EQ(out, whole) << "lines appended once every line was out";
    return out;
}

}  // namespace

Expansion ExpandLines(const std::string& macro, const Keys& keys) {
    Expansion result;
    auto lookup = [&keys](const std::string& key, bool& found, std::string& value) {
        EXPECT_FALSE(found) << "TMac must pass found as false";
        EXPECT_TRUE(value.empty()) << "TMac must pass value empty";
        if (auto it = keys.find(key); it != keys.end()) {
            found = true;
            value = it->second;
        }
    };
    auto error = [&result](const std::string& message) { result.errors.push_back(message); };

    classlib::TMemoryStream stream(macro);
    {
        TMac mac(&stream, lookup, error);
        std::string line;
        while (mac.NextLine(line)) result.lines.push_back(line);
        line = "untouched";
        EXPECT_FALSE(mac.NextLine(line));
        EXPECT_FALSE(mac.NextLine(line));
        EXPECT_EQ(line, "untouched");
    }

    std::string joined;
    // The last line gets its CR LF too, so the lines "abc" and "" join to "abc\r\n\r\n".
    for (const std::string& line : result.lines) joined += line + "\r\n";
    classlib::TMemoryStream again(macro);
    EXPECT_EQ(ExpandMacro(&again, lookup, nullptr), joined);
    EXPECT_EQ(AppendedInSteps(macro, lookup, false), joined) << "one line a call";
    EXPECT_EQ(AppendedInSteps(macro, lookup, true), joined) << "taking turns with NextLine";
    return result;
}
