// Files are bytes: what a pane shows of them and what saving writes back.
#include <gtest/gtest.h>

#include <string>

#include "editor/Tamblo_text.h"
#include "platform/vcl/exceptions.h"
#include "support/case_name.h"

namespace {

// Checks that a pane can show a file as text with plain "\n" line ends and still write the right
// bytes back. TPaneFile remembers the loaded bytes, their encoding and their line end; Encode
// returns the old bytes for unchanged text and builds new ones for edited text. The last tests
// cover the free functions that prepare a pane's text for expansion and count its lines.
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
    // Mixed line ends can only survive because the text is unchanged: "a\nb\nc\nd" no longer tells
    // which end each line had.
    EXPECT_EQ(file.Encode(text, "f"), c.bytes);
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
    // The bytes FC and DF here are not valid UTF-8, so the file is taken as Latin-1 and the added
    // é is written as the single byte E9.
    EXPECT_EQ(latin.Encode(text + QString::fromLatin1("\xE9\n"), "f"), "gr\xFC\xDF\nx\n\xE9\n");

    TPaneFile crLf;
    crLf.Load("a\r\nb");
    // The edit brings the file's own CR LF to every line, including the last one, which had no
    // line end when loaded. A pane that never loaded a file uses CR LF and UTF-8 as well.
    EXPECT_EQ(crLf.Encode(QString::fromUtf8("a\n\xC3\xA9\nb"), "f"), "a\r\n\xC3\xA9\r\nb\r\n");

    TPaneFile fresh;
    EXPECT_EQ(fresh.Encode("a\nb\n", "f"), "a\r\nb\r\n");
}

// Saving writes every line of the pane followed by a line end, the last line too.
TEST(PaneFile, EditedTextEndsEveryLineWithALineEnd) {
    TPaneFile fresh;
    EXPECT_EQ(fresh.Encode("body", "f"), "body\r\n");
    EXPECT_EQ(fresh.Encode("a\n\nb", "f"), "a\r\n\r\nb\r\n");
    EXPECT_EQ(fresh.Encode("", "f"), "");

    TPaneFile lf;
    lf.Load("a\nb");
    EXPECT_EQ(lf.Encode("a\nbc", "f"), "a\nbc\n");
    EXPECT_EQ(lf.Encode("a\nb", "f"), "a\nb");  // unchanged text keeps its bytes
}

TEST(PaneFile, ACharacterLatin1CannotHoldIsAnErrorNamingTheFile) {
    TPaneFile latin;
    latin.Load("\xFC");
    try {
        // The euro sign is U+20AC, above the U+00FF where Latin-1 ends. The second argument of
        // Encode serves to name the file in the message.
        latin.Encode(QString(QChar(0x20AC)), "/x/euro.mac");
        FAIL() << "expected an error";
    } catch (const vcl::EWriteError& error) {
        EXPECT_NE(std::string(error.what()).find("/x/euro.mac"), std::string::npos);
    }
}

TEST(PaneFile, DiffersFromWhatWasLastSaved) {
    TPaneFile file;
    file.Load("a=1\r\n");
    EXPECT_TRUE(file.Differs("a=2\n"));
    // Saved takes the pane's text and the bytes written for it. Both replace what Load remembered,
    // so the comparison and the unchanged case now start from "a=2".
    file.Saved("a=2\n", "a=2\r\n");
    EXPECT_FALSE(file.Differs("a=2\n"));
    EXPECT_EQ(file.Encode("a=2\n", "f"), "a=2\r\n");
}

TEST(PaneText, ExpansionInputEndsEveryLineWithCrLf) {
    EXPECT_EQ(PaneTextForExpansion(""), "");
    EXPECT_EQ(PaneTextForExpansion("a\nb"), "a\r\nb\r\n");
    EXPECT_EQ(PaneTextForExpansion("a\nb\n"), "a\r\nb\r\n");
    // Expansion gets UTF-8, so é becomes two bytes, and the missing last line end is added.
    EXPECT_EQ(PaneTextForExpansion(QString::fromLatin1("\xE9")), "\xC3\xA9\r\n");
}

TEST(PaneText, LineCountIgnoresAFinalLineEnd) {
    EXPECT_EQ(PaneLineCount(""), 0);
    EXPECT_EQ(PaneLineCount("a"), 1);
    EXPECT_EQ(PaneLineCount("a\n"), 1);
    // Only one final line end is ignored, so the empty second line still counts.
    EXPECT_EQ(PaneLineCount("a\n\n"), 2);
    EXPECT_EQ(PaneLineCount("a\nb"), 2);
}

}  // namespace
