// Keys text as key lookup: first matching line wins, the key compared exactly.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "preprocessor/keytable.h"
#include "support/case_name.h"

namespace {

struct LookupCase {
    const char* name;
    const char* keys;
    std::string key;
    bool found;
    const char* value;
};

class KeyTableTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(KeyTableTest, FindsTheFirstLineStartingWithKeyAndEquals) {
    const LookupCase& c = GetParam();
    TKeyTable table;
    table.Assign(c.keys);
    bool found = !c.found;
    std::string value = "stale";
    table.Find(c.key, found, value);
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(value, c.value);
}

constexpr const char* kExample = "a=1\r\na=2\r\nb = 3\r\n";

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTableTest,
    ::testing::Values(
        LookupCase{"FirstOfTwoWins", kExample, "a", true, "1"},   // the first of two lines wins
        LookupCase{"KeyEndsAtEquals", kExample, "b", false, ""},  // that line's key is "b "
        LookupCase{"KeyWithTrailingSpace", kExample, "b ", true, " 3"},
        LookupCase{"EmptyValue", "x=\r\n", "x", true, ""},
        LookupCase{"LeadingSpaceIsPartOfKey", " name=x\r\n", "name", false, ""},
        LookupCase{"LeadingSpaceKey", " name=x\r\n", " name", true, "x"},
        LookupCase{"CaseMatters", "Name=x\r\n", "name", false, ""},
        LookupCase{"LineWithoutEqualsDefinesNothing", "no equals sign\r\nk=v", "k", true, "v"},
        // Values keep everything after the first "=", and a key may hold "=".
        LookupCase{"ValueKeepsLaterEquals", "a=b=c\r\n", "a", true, "b=c"},
        LookupCase{"KeyHoldingEquals", "a=b=c\r\n", "a=b", true, "c"},
        LookupCase{"KeyHoldingEqualsSkipsShorterLine", "a=b\r\na=b=c\r\n", "a=b", true, "c"},
        // Lines end at CR LF, a lone CR or a lone LF.
        LookupCase{"LoneCrEndsALine", "p=1\rq=2\nr=3", "q", true, "2"},
        LookupCase{"LoneLfEndsALine", "p=1\rq=2\nr=3", "r", true, "3"},
        LookupCase{"EmptyLineBetween", "p=1\r\n\r\nq=2", "q", true, "2"},
        LookupCase{"NoKeys", "", "a", false, ""}),
    testing_support::CaseName());

// Keys given one by one, as -D gives them: ahead of the text, whenever the text is given, and
// the last value of a key winning.
struct DefineCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> before;  // defined before the text
    std::vector<std::pair<std::string, std::string>> after;   // and after it
    std::string key;
    const char* value;
};

class KeyTableDefineTest : public ::testing::TestWithParam<DefineCase> {};

TEST_P(KeyTableDefineTest, DefinedKeysComeAheadOfTheText) {
    const DefineCase& c = GetParam();
    TKeyTable table;
    for (const auto& [key, value] : c.before) table.Define(key, value);
    table.Assign("a=text a\r\nb=text b\r\na=b=text\r\n");
    for (const auto& [key, value] : c.after) table.Define(key, value);
    bool found = false;
    std::string value;
    table.Find(c.key, found, value);
    EXPECT_TRUE(found);
    EXPECT_EQ(value, c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Defines, KeyTableDefineTest,
    ::testing::Values(DefineCase{"DefinedAfterTheText", {}, {{"a", "one"}}, "a", "one"},
                      DefineCase{"DefinedBeforeTheText", {{"a", "one"}}, {}, "a", "one"},
                      DefineCase{"LastValueWins",
                                 {{"a", "one"}},
                                 {{"a", "a longer second value"}},
                                 "a",
                                 "a longer second value"},
                      DefineCase{"OtherKeysStayTheText", {}, {{"a", "one"}}, "b", "text b"},
                      DefineCase{"KeyTheTextLacks", {}, {{"c", ""}}, "c", ""},
                      DefineCase{"KeyHoldingEquals", {}, {{"a=b", "defined"}}, "a=b", "defined"},
                      DefineCase{"KeyHoldingEqualsFromTheText", {}, {{"a", "one"}}, "a=b", "text"}),
    testing_support::CaseName());

TEST(KeyTable, AssignReplacesTheOldKeys) {
    TKeyTable table;
    table.Assign("a=1");
    table.Assign("b=2");
    bool found = true;
    std::string value;
    table.Find("a", found, value);
    EXPECT_FALSE(found);
    table.Find("b", found, value);
    EXPECT_EQ(value, "2");
}

}  // namespace
