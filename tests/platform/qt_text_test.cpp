// 8-bit texts in Qt strings and back: UTF-8 where the bytes are UTF-8, every other byte kept.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/qttext/qt_text.h"
#include "support/case_name.h"

namespace {

// Gives the character that stands for a byte that is not part of valid UTF-8: 0xE9 becomes U+DCE9.
// That is a low surrogate on its own, which valid UTF-8 never decodes to, so the encoder can tell
// it from real text and write the single byte back.
QString StandIn(unsigned char byte) {
    return QString(QChar(char16_t(0xDC00 + byte)));
}

// The bytes are a std::string so that a case can hold a NUL by giving its length.
struct DecodeCase {
    const char* name;
    std::string bytes;
    TTextEncoding encoding;
    QString text;
};

class Decoding : public testing::TestWithParam<DecodeCase> {};

// Encoding starts from the expected text and not from the decoded one, so an error in one
// direction cannot cancel out an error in the other.
TEST_P(Decoding, ReadsTheTextAndGivesTheBytesBack) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(EncodingOf(c.bytes), c.encoding);
    EXPECT_EQ(DecodeText(c.bytes), c.text);
    EXPECT_EQ(EncodeText(c.text, c.encoding), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, Decoding,
    testing::Values(
        DecodeCase{"Ascii", "k=v\r\n", TTextEncoding::Utf8, "k=v\r\n"},
        DecodeCase{"Empty", "", TTextEncoding::Utf8, ""},
        DecodeCase{"NulByte", std::string("a\0b", 3), TTextEncoding::Utf8,
                   QString("a") + QChar(0) + "b"},
        DecodeCase{"TwoThreeAndFourBytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
                   TTextEncoding::Utf8, QString::fromUtf8("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80")},
        DecodeCase{"ByteOrderMarkKept", "\xEF\xBB\xBFx", TTextEncoding::Utf8,
                   QString(QChar(0xFEFF)) + "x"},
        DecodeCase{
            "OneStrayByteInUtf8", "caf\xC3\xA9 \xE9t\xC3\xA9", TTextEncoding::Utf8,
            QString::fromUtf8("caf\xC3\xA9 ") + StandIn(0xE9) + QString::fromUtf8("t\xC3\xA9")},
        DecodeCase{"CutSequenceAtTheEnd", "\xC3\xA9\xE2\x82", TTextEncoding::Utf8,
                   QString::fromUtf8("\xC3\xA9") + StandIn(0xE2) + StandIn(0x82)},
        DecodeCase{"OverlongForm", "\xC3\xA9\xC0\xAF\xE0\x80\xAF", TTextEncoding::Utf8,
                   QString::fromUtf8("\xC3\xA9") + StandIn(0xC0) + StandIn(0xAF) + StandIn(0xE0) +
                       StandIn(0x80) + StandIn(0xAF)},
        DecodeCase{"Surrogate", "\xC3\xA9\xED\xA0\x80", TTextEncoding::Utf8,
                   QString::fromUtf8("\xC3\xA9") + StandIn(0xED) + StandIn(0xA0) + StandIn(0x80)},
        DecodeCase{"BeyondTheLastCharacter", "\xC3\xA9\xF4\x90\x80\x80", TTextEncoding::Utf8,
                   QString::fromUtf8("\xC3\xA9") + StandIn(0xF4) + StandIn(0x90) + StandIn(0x80) +
                       StandIn(0x80)},
        DecodeCase{"APairBeforeAByteThatIsNotUtf8", "\xF0\x9F\x98\x80\xDC\xFF", TTextEncoding::Utf8,
                   QString::fromUtf8("\xF0\x9F\x98\x80") + StandIn(0xDC) + StandIn(0xFF)},
        DecodeCase{"APairWhoseLowHalfIsInTheStandInsRange", "\xF0\x90\x82\x80", TTextEncoding::Utf8,
                   QString::fromUtf8("\xF0\x90\x82\x80")},
        DecodeCase{"EightBitTextIsLatin1", "gr\xFC\xDF", TTextEncoding::Latin1,
                   QString::fromLatin1("gr\xFC\xDF")}),
    testing_support::CaseName());

// Whatever the bytes, reading them and writing the text back gives the same bytes.
TEST(Decoding, AnyBytesComeBackUnchanged) {
    // The seed is fixed, so a failing round, whose number is in the message, comes up again on the
    // next run.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes = round % 2 == 0 ? "\xC3\xA9" : "";  // UTF-8 or 8-bit, by turns
        for (int i = 0; i < 24; ++i) bytes += static_cast<char>(byte(random));
        // The same encoding has to be used both ways: é read from the Latin-1 byte E9 would be
        // written as C3 A9 in UTF-8.
        const TTextEncoding encoding = EncodingOf(bytes);
        ASSERT_EQ(EncodeText(DecodeText(bytes, encoding), encoding), bytes) << round;
    }
}

TEST(Encoding, Latin1WhereItHoldsTheTextAndUtf8ElseWhere) {
    // é is U+00E9, the single byte E9 in Latin-1 and the two bytes C3 A9 in UTF-8.
    const QString latin = QString::fromLatin1("caf\xE9");
    EXPECT_TRUE(CanEncode(latin, TTextEncoding::Latin1));
    EXPECT_EQ(EncodeText(latin, TTextEncoding::Latin1), "caf\xE9");
    EXPECT_EQ(EncodeText(latin, TTextEncoding::Utf8), "caf\xC3\xA9");
    const QString euro = latin + QChar(0x20AC);
    EXPECT_FALSE(CanEncode(euro, TTextEncoding::Latin1));
    EXPECT_TRUE(CanEncode(euro, TTextEncoding::Utf8));
    // The euro sign lies above U+00FF, so the whole text goes out as UTF-8 despite the Latin-1
    // request. The é changes to two bytes as well, so the output never mixes the two encodings.
    EXPECT_EQ(EncodeText(euro, TTextEncoding::Latin1), "caf\xC3\xA9\xE2\x82\xAC");
    // A byte kept from UTF-8 text cannot be Latin-1 text: it goes back as the byte it was.
    EXPECT_EQ(EncodeText(latin + StandIn(0xFC), TTextEncoding::Latin1), "caf\xC3\xA9\xFC");
}

}  // namespace
