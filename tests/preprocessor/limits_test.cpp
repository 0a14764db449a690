// Inputs at the edges of size and shape: they must expand completely, without a crash.
#include <gtest/gtest.h>

#include "expand_testing.h"
#include "preprocessor/mac.h"

namespace {

std::string Expand(const std::string& macro) {
    classlib::TMemoryStream stream(macro);
    return ExpandMacro(&stream, nullptr, nullptr);
}

TEST(TMacLimits, LineOfManyMegabytes) {
    const std::string line(32 << 20, 'a');
    EXPECT_EQ(Expand(line + "\r\n"), line + "\r\n\r\n");
}

TEST(TMacLimits, TextOfOnlyPercentSigns) {
    // Every three signs are one literal sign; the one left over opens a span that never ends.
    const std::size_t groups = 1'000'000;
    const std::string out = Expand(std::string(3 * groups + 1, '%'));
    EXPECT_EQ(out, std::string(groups, '%') + "<-UNFINISHED LINE->\r\n\r\n");
}

TEST(TMacLimits, LineWithManySpans) {
    std::string macro, expected;
    for (int i = 0; i < 200'000; ++i) {
        macro += "%%%x";
        expected += "%x";
    }
    EXPECT_EQ(Expand(macro), expected + "\r\n\r\n");
}

TEST(TMacLimits, MillionNestedSectionsLeftOpen) {
    std::string macro;
    for (int i = 0; i < 1'000'000; ++i) macro += "%%ifndef k\r\n";
    macro += "inside\r\n";
    std::string outstanding;
    for (int i = 0; i < 1'000'000; ++i) outstanding += "_ ";
    EXPECT_EQ(Expand("%%define k\r\n" + macro),
              "inside\r\n<-IFS OUTSTANDING: " + outstanding + "->\r\n\r\n");
}

TEST(TMacLimits, MillionDefinitionsAndNestedSectionsFreed) {
    std::string macro;
    for (int i = 0; i < 1'000'000; ++i) macro += "%%define k" + std::to_string(i) + " v\r\n";
    for (int i = 0; i < 1'000'000; ++i) macro += "%%ifdef k7\r\n";
    // Destroyed mid-text: the chains of records must be freed without deep recursion.
    classlib::TMemoryStream stream(macro + "x\r\n");
    TMac mac(&stream, nullptr, nullptr);
    std::string line;
    ASSERT_TRUE(mac.NextLine(line));
    EXPECT_EQ(line, "x");
}

TEST(TMacLimits, ManyKeysEachFindTheirNewestValue) {
    // Enough keys to regrow the definitions' index many times; every third one is redefined.
    constexpr int kKeys = 20'000;
    std::string macro, expected;
    for (int i = 0; i < kKeys; ++i)
        macro += "%%define k" + std::to_string(i) + " v" + std::to_string(i) + "\r\n";
    for (int i = 0; i < kKeys; i += 3) macro += "%%define k" + std::to_string(i) + " w\r\n";
    for (int i = 0; i < kKeys; ++i) {
        macro += "%k" + std::to_string(i) + "%\r\n";
        expected += (i % 3 == 0 ? "w" : "v" + std::to_string(i)) + "\r\n";
    }
    macro += "%k" + std::to_string(kKeys) + "%\r\n";
    expected += "***undefined-k" + std::to_string(kKeys) + "***\r\n\r\n";
    EXPECT_EQ(Expand(macro), expected);
}

TEST(TMacLimits, UnterminatedLdefAtEndOfLongText) {
    const std::string body(1 << 20, 'b');
    EXPECT_EQ(Expand("%%ldef k\r\n" + body), "<-DEFINE k WAS NOT ENDDEF'D->\r\n\r\n");
}

}  // namespace
