// Files are bytes: what a pane shows of them and what saving writes back.
#include <gtest/gtest.h>

#include <string>

#include "support/case_name.h"
#include "tamblo/Tamblo_text.h"

namespace {

// The character that stands for a byte that is not UTF-8.
QString StandIn(char byte) {
    return DecodeText(std::string_view(&byte, 1), TTextEncoding::Utf8);
}

struct RoundTripCase {
    const char* name;
    std::string bytes;
    QString shown;
    TTextEncoding encoding;
};

class PaneFileRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(PaneFileRoundTrip, ShowsTheTextAndSavesTheSameBytes) {
    const RoundTripCase& c = GetParam();
    TPaneFile file;
    const QString text = file.Load(c.bytes);
    EXPECT_EQ(text, c.shown);
    EXPECT_EQ(file.Encoding(), c.encoding);
    EXPECT_EQ(file.Encode(text), c.bytes);
    EXPECT_FALSE(file.Differs(text));
}

INSTANTIATE_TEST_SUITE_P(
    Files, PaneFileRoundTrip,
    ::testing::Values(RoundTripCase{"CrLf", "a\r\nb\r\n", "a\nb\n", TTextEncoding::Utf8},
                      RoundTripCase{"Lf", "a\nb", "a\nb", TTextEncoding::Utf8},
                      RoundTripCase{"Cr", "a\rb\r", "a\nb\n", TTextEncoding::Utf8},
                      RoundTripCase{"Mixed", "a\r\nb\nc\rd", "a\nb\nc\nd", TTextEncoding::Utf8},
                      RoundTripCase{"Utf8", "gr\xC3\xBC\xC3\x9F\r\n",
                                    QString::fromUtf8("gr\xC3\xBC\xC3\x9F\n"), TTextEncoding::Utf8},
                      RoundTripCase{"Utf8WithAByteThatIsNot", "gr\xC3\xBC\xDF\r\n",
                                    QString::fromUtf8("gr\xC3\xBC") + StandIn('\xDF') + "\n",
                                    TTextEncoding::Utf8},
                      RoundTripCase{"ByteOrderMark", "\xEF\xBB\xBFk=v",
                                    QString(QChar(0xFEFF)) + QStringLiteral("k=v"),
                                    TTextEncoding::Utf8},
                      RoundTripCase{"Latin1", "gr\xFC\xDF\n", QString::fromLatin1("gr\xFC\xDF\n"),
                                    TTextEncoding::Latin1},
                      RoundTripCase{"Empty", "", "", TTextEncoding::Utf8}),
    testing_support::CaseName());

TEST(PaneFile, EditedTextKeepsTheFilesEncodingAndLineEnd) {
    TPaneFile latin;
    const QString text = latin.Load("gr\xFC\xDF\nx\n");
    EXPECT_EQ(latin.Encode(text + QString::fromLatin1("\xE9\n")), "gr\xFC\xDF\nx\n\xE9\n");

    TPaneFile crLf;
    crLf.Load("a\r\nb");
    EXPECT_EQ(crLf.Encode(QString::fromUtf8("a\n\xC3\xA9\nb")), "a\r\n\xC3\xA9\r\nb\r\n");

    TPaneFile fresh;
    EXPECT_EQ(fresh.Encode("a\nb\n"), "a\r\nb\r\n");
}

// The file is UTF-8 but for one byte: what the user adds is UTF-8, the byte stays as it was.
TEST(PaneFile, EditedTextKeepsTheBytesThatAreNotUtf8) {
    TPaneFile file;
    const QString text = file.Load("caf\xC3\xA9 \xE9\r\n");
    ASSERT_EQ(file.Encoding(), TTextEncoding::Utf8);
    EXPECT_EQ(file.Encode(text + QString::fromUtf8("\xC3\xBC\xE2\x82\xAC")),
              "caf\xC3\xA9 \xE9\r\n\xC3\xBC\xE2\x82\xAC\r\n");
}

// Saving writes every line of the pane followed by a line end, the last line too.
TEST(PaneFile, EditedTextEndsEveryLineWithALineEnd) {
    TPaneFile fresh;
    EXPECT_EQ(fresh.Encode("body"), "body\r\n");
    EXPECT_EQ(fresh.Encode("a\n\nb"), "a\r\n\r\nb\r\n");
    EXPECT_EQ(fresh.Encode(""), "");

    TPaneFile lf;
    lf.Load("a\nb");
    EXPECT_EQ(lf.Encode("a\nbc"), "a\nbc\n");
    EXPECT_EQ(lf.Encode("a\nb"), "a\nb");  // unchanged text keeps its bytes
}

// A Latin-1 file cannot hold a character beyond U+00FF: its text is then written in UTF-8, and
// the file is UTF-8 from that save on.
TEST(PaneFile, ALatin1FileThatCannotHoldTheTextBecomesUtf8OnceSaved) {
    TPaneFile latin;
    const QString text = latin.Load("caf\xE9\n");
    EXPECT_TRUE(latin.Holds(text + QString::fromLatin1("\xFC")));
    const QString euro = text + QString(QChar(0x20AC));
    EXPECT_FALSE(latin.Holds(euro));
    const std::string bytes = latin.Encode(euro);
    EXPECT_EQ(bytes, "caf\xC3\xA9\n\xE2\x82\xAC\n");
    latin.Saved(euro, bytes);
    EXPECT_EQ(latin.Encoding(), TTextEncoding::Utf8);
    EXPECT_TRUE(latin.Holds(euro + QString::fromLatin1("\xFC")));
    EXPECT_EQ(latin.Encode(euro + QString::fromLatin1("\xFC")),
              "caf\xC3\xA9\n\xE2\x82\xAC\xC3\xBC\n");
}

TEST(PaneFile, DiffersFromWhatWasLastSaved) {
    TPaneFile file;
    file.Load("a=1\r\n");
    EXPECT_TRUE(file.Differs("a=2\n"));
    file.Saved("a=2\n", "a=2\r\n");
    EXPECT_FALSE(file.Differs("a=2\n"));
    EXPECT_EQ(file.Encode("a=2\n"), "a=2\r\n");
}

TEST(PaneText, ExpansionInputEndsEveryLineWithCrLf) {
    EXPECT_EQ(PaneTextForExpansion(""), "");
    EXPECT_EQ(PaneTextForExpansion("a\nb"), "a\r\nb\r\n");
    EXPECT_EQ(PaneTextForExpansion("a\nb\n"), "a\r\nb\r\n");
    EXPECT_EQ(PaneTextForExpansion(QString::fromLatin1("\xE9")), "\xC3\xA9\r\n");
}

// A byte that is not UTF-8 goes to the preprocessor as it is and comes back shown as it was.
TEST(PaneText, AByteThatIsNotUtf8GoesThroughThePreviewAsItIs) {
    const QString text = QString::fromUtf8("\xC3\xA9") + StandIn('\xE9');
    EXPECT_EQ(PaneTextForExpansion(text), "\xC3\xA9\xE9\r\n");
    EXPECT_EQ(PaneTextOf(PaneTextForExpansion(text), TTextEncoding::Utf8), text + "\n");
}

TEST(PaneText, LineCountIgnoresAFinalLineEnd) {
    EXPECT_EQ(PaneLineCount(""), 0);
    EXPECT_EQ(PaneLineCount("a"), 1);
    EXPECT_EQ(PaneLineCount("a\n"), 1);
    EXPECT_EQ(PaneLineCount("a\n\n"), 2);
    EXPECT_EQ(PaneLineCount("a\nb"), 2);
}

}  // namespace
