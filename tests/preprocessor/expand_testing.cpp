#include "expand_testing.h"

#include <gtest/gtest.h>

#include "preprocessor/mac.h"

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
    for (const std::string& line : result.lines) joined += line + "\r\n";
    classlib::TMemoryStream again(macro);
    EXPECT_EQ(ExpandMacro(&again, lookup, nullptr), joined);
    return result;
}
