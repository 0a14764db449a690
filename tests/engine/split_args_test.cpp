#include <gtest/gtest.h>

#include <vector>

#include "engine/zedodir.h"

namespace {

struct SplitCase {
    const char* text;
    std::vector<std::string> items;
};

const SplitCase kSplits[] = {
    {"", {}},
    {"a,b", {"a", "b"}},
    {"a, b", {"a", "b"}},
    {"  a  b  ,c", {"a  b", "c"}},  // inner spaces stay, outer ones go
    {"a,", {"a"}},                  // no empty last item
    {"a,,b", {"a", "", "b"}},
    {",a", {"", "a"}},
    {"\"x, y\",z", {"x, y", "z"}},
    {"\" x \"", {" x "}},  // a closing quote keeps the spaces before it
    {"a \"b\"", {"ab"}},   // an opening quote drops them
    {"\"a\" b", {"a b"}},
    {"a\\\\b", {"a\\b"}},
    {"say \\\"hi\\\"", {"say \"hi\""}},
    {"\\\",x", {"\"", "x"}},     // an escaped quote does not open quoting
    {"a  \\\\", {"a  \\"}},      // an escape writes the spaces before it
    {"a\\rb\\n", {"a\\rb\\n"}},  // other backslashes reach the command as they are
    {"\\", {"\\"}},
    {"\"unclosed, x", {"unclosed, x"}},
    {"a  ", {"a"}},
};

TEST(SplitArgs, CutsAtCommasOutsideQuotes) {
    for (const SplitCase& c : kSplits) {
        classlib::TStringList list;
        list.Add("left over");
        TZedoDirerator::SplitArgs(list, c.text);
        std::vector<std::string> items;
        for (int i = 0; i < list.Count(); ++i) items.push_back(list.Strings(i));
        EXPECT_EQ(items, c.items) << c.text;
    }
}

}  // namespace
