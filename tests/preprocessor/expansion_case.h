// One row of an expansion table: a macro, the keys its lookup handler knows, and what comes out.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "expand_testing.h"
#include "support/case_name.h"

struct ExpansionCase {
    std::string name;
    std::string macro;
    Keys keys;
    std::vector<std::string> lines;
    int errors = 0;  // OnError calls expected
};

inline std::ostream& operator<<(std::ostream& out, const ExpansionCase& c) {
    return out << c.name;
}

class ExpansionTable : public testing::TestWithParam<ExpansionCase> {};

inline void CheckExpansion(const ExpansionCase& c) {
    const Expansion got = ExpandLines(c.macro, c.keys);
    EXPECT_EQ(got.lines, c.lines);
    EXPECT_EQ(static_cast<int>(got.errors.size()), c.errors);
}

#define EXPANSION_TABLE(Suite, rows) \
    TEST_P(Suite, Expands) {         \
        CheckExpansion(GetParam());  \
    }                                \
    INSTANTIATE_TEST_SUITE_P(, Suite, testing::ValuesIn(rows), testing_support::CaseName())
