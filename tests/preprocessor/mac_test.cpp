// Plain text, references, comments, line ends and delivery.
#include <gtest/gtest.h>

#include "expansion_case.h"
#include "platform/classlib/exceptions.h"
#include "preprocessor/mac.h"

namespace {

class TextAndReferences : public ExpansionTable {};

// The text after the last line end counts as a line even when empty, hence the closing "" in these
// rows. "abc" without a line end also gets one, but a text that ends right after a reference, as
// "%k%" does, gives just "v". A key goes to the handler first, then to its newest definition, and
// otherwise becomes the undefined text with one OnError call. The length 7 in the last row is
// needed because a string built from the bare literal would stop at the NUL and lose "cd\r\n".
const ExpansionCase kTextAndReferences[] = {
    {"EmptyTextIsOneEmptyLine", "", {}, {""}},
    {"LineWithCrLfThenEmptyLine", "abc\r\n", {}, {"abc", ""}},
    {"LastLineWithoutLineEnd", "abc", {}, {"abc", ""}},
    {"LoneLfEndsLines", "a\nb\n", {}, {"a", "b", ""}},
    {"CrCrLfLosesBothCrs", "a\r\r\n", {}, {"a", ""}},
    {"LoneCrInMidLineStays", "a\rb\r\n", {}, {"a\rb", ""}},
    {"ThreePercentSignsAreOne", "50%%% off\r\n", {}, {"50% off", ""}},
    {"SixPercentSignsAreTwo", "%%%%%%\r\n", {}, {"%%", ""}},
    {"HandlerKnowsKey", "x=%k%;\r\n", {{"k", "V"}}, {"x=V;", ""}},
    {"HandlerBeatsDefinition", "%%define k D\r\n%k%\r\n", {{"k", "H"}}, {"H", ""}},
    {"DefinitionWhenHandlerDoesNotKnow", "%%define k D E \r\n[%k%]\r\n", {}, {"[D E ]", ""}},
    {"NewestDefinitionWins", "%%define k 1\r\n%%define k 2\r\n%k%\r\n", {}, {"2", ""}},
    {"KeysAreCaseSensitive", "%%define k 1\r\n%K%\r\n", {}, {"***undefined-K***", ""}, 1},
    {"UndefinedKeyReportsOnce", "<%zz%>\r\n", {}, {"<***undefined-zz***>", ""}, 1},
    {"ValueIsNotExpandedAgain", "%k%\r\n", {{"k", "%j%"}}, {"%j%", ""}},
    {"ReferenceStartingWithCIsNothing", "a%cat%b\r\n", {{"cat", "x"}}, {"ab", ""}},
    {"SpanStartingWithSpaceIsNothing", "a% note%b\r\n", {}, {"ab", ""}},
    {"OpenReferenceAtLineEnd", "text %key\r\n", {}, {"text <-UNFINISHED LINE->", ""}},
    {"CommentAfterText", "text %% note\r\n", {}, {"text <-UNFINISHED LINE->", ""}},
    {"OpenReferenceAtEndOfText", "a%k", {}, {"a<-UNFINISHED LINE->", ""}},
    {"CommentLineGivesNoLine", "%% a note\r\nx\r\n", {}, {"x", ""}},
    {"EmptyDirectiveLineGivesNoLine", "%%\r\nx\r\n", {}, {"x", ""}},
    {"EmptyDirectiveLineWithLoneLf", "%%\nx\n", {}, {"x", ""}},
    {"SingleCharacterDirectiveLine",
     "%%x\n",
     {},
     {"<-UNRECOGNIZED COMMAND ON SINGLE-LINE x->", ""}},
    {"NoDirectiveInColumnOne",
     "%%bogus words\r\n",
     {},
     {"<-UNRECOGNIZED COMMAND ON SINGLE-LINE bogus words->", ""}},
    {"ReferenceAloneOnLine", "%k%\r\n", {{"k", "v"}}, {"v", ""}},
    {"ReferenceWithoutLineEndAtEnd", "%k%", {{"k", "v"}}, {"v"}},
    {"NulEndsTheText", std::string("ab\0cd\r\n", 7), {}, {"ab", ""}},
};

EXPANSION_TABLE(TextAndReferences, kTextAndReferences);

// Both lines refer to the same key, so the second can only show the new value if TMac neither
// reads ahead nor remembers what the handler answered before.
TEST(TMacDelivery, ValueChangedBetweenCallsShowsOnNextLine) {
    std::string current = "first";
    classlib::TMemoryStream stream("%k%\r\n%k%\r\n");
    TMac mac(
        &stream,
        [&current](const std::string&, bool& found, std::string& value) {
            found = true;
            value = current;
        },
        nullptr);
    std::string line;
    ASSERT_TRUE(mac.NextLine(line));
    EXPECT_EQ(line, "first");
    // The handler holds current by reference, so this assignment is all it takes to change its
    // next answer.
    current = "second";
    ASSERT_TRUE(mac.NextLine(line));
    EXPECT_EQ(line, "second");
}

// The first line's text is not compared, as it differs from case to case; what matters is the
// count after it. For "%b%\r\n%a%\r\n" that is 1 after the first call and 2 after the second, so a
// lookup made too early or made twice fails the test.
TEST(TMacDelivery, LookupWaitsUntilItsLineIsAskedFor) {
    // The lookup handler counts calls: a lazy scan asks nothing of a line before it is
    // requested, however the line before it ended.
    const struct {
        const char* macro;
        int lookupsOfFirstLine;
    } cases[] = {
        {"one\r\n%a%\r\n", 0},       // text ended by CR LF
        {"\n%a%\n", 0},              // an empty line ended by a lone LF
        {"one %b\n%a%\n", 0},        // a span the line end cuts short
        {"%%define\r\n%a%\r\n", 0},  // a directive whose marker ends the line
        {"%b%\r\n%a%\r\n", 1},       // a reference that ends its own line
    };
    for (const auto& c : cases) {
        // The cases have no names, so the macro itself tells which one failed.
        SCOPED_TRACE(c.macro);
        int lookups = 0;
        classlib::TMemoryStream stream(c.macro);
        TMac mac(
            &stream,
            [&lookups](const std::string& key, bool& found, std::string& value) {
                ++lookups;
                found = true;
                // Answering with the key makes the second line "a" in each case, whatever came
                // before it.
                value = key;
            },
            nullptr);
        std::string line;
        ASSERT_TRUE(mac.NextLine(line));
        EXPECT_EQ(lookups, c.lookupsOfFirstLine);
        ASSERT_TRUE(mac.NextLine(line));
        EXPECT_EQ(line, "a");
        EXPECT_EQ(lookups, c.lookupsOfFirstLine + 1);
    }
}

TEST(TMacDelivery, SourceIsReadFromItsStart) {
    classlib::TMemoryStream stream("abc\r\n");
    // Read from this position the stream would hold no text, and the result would be the single
    // empty line of an empty macro, "\r\n".
    stream.Seek(0, classlib::TSeekOrigin::soEnd);
    EXPECT_EQ(ExpandMacro(&stream, nullptr, nullptr), "abc\r\n\r\n");
}

// With both handlers null, k is still served from its definition, and j still becomes the
// undefined text although there is nobody to tell.
TEST(TMacDelivery, DefinitionsServeWithoutAnyHandler) {
    classlib::TMemoryStream stream("%%define k v\r\n[%k%][%j%]\r\n");
    EXPECT_EQ(ExpandMacro(&stream, nullptr, nullptr), "[v][***undefined-j***]\r\n\r\n");
}

// The handler receives the same text that appears in the line, once for each reference and from
// left to right. The definition of c on the next line adds no message.
TEST(TMacDelivery, ErrorHandlerGetsTheUndefinedText) {
    const Expansion got = ExpandLines("%a% %b%\r\n%%define c 1\r\n");
    EXPECT_EQ(got.errors, (std::vector<std::string>{"***undefined-a***", "***undefined-b***"}));
}

TEST(TMacDelivery, ReadFailurePropagates) {
    class FailingStream : public classlib::TMemoryStream {
      public:
        std::size_t Read(void*, std::size_t) override { throw classlib::EReadError("disk gone"); }
    } stream;
    // Construction stands outside EXPECT_THROW, so it must not fail on this stream itself; the
    // exception is expected from the first NextLine and has to reach the caller with its type
    // unchanged.
    TMac mac(&stream, nullptr, nullptr);
    std::string line;
    EXPECT_THROW(mac.NextLine(line), classlib::EReadError);
}

}  // namespace
