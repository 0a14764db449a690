// Form files as text: the exact bytes written, what reads back, the variants other writers
// produce, and the messages for text that cannot be read whole.
#include "platform/ide/form_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>

#include "platform/classlib/exceptions.h"

namespace {

using ide::ReadFormText;
using ide::TFormObject;
using ide::TFormValue;
using ide::WriteFormText;

// Ends the last line as well, as the writer does, so that the golden text can be compared whole.
std::string CrLfLines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

// Consecutive byte values from the given one, starting again at 0 after 255: Bytes(128, 128) gives
// 128 to 255, and Bytes(0, 100000) goes through all 256 values many times.
std::string Bytes(int from, int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += static_cast<char>((from + i) % 256);
    return bytes;
}

// Every line ends CR LF, and no CR or LF stands anywhere else.
void ExpectOnlyCrLfLineEnds(const std::string& text) {
    // The neighbour's index is tested before it is read, so a CR at the very end or an LF at the
    // very start fails instead of reading outside the text. An ASSERT leaves just this function;
    // the test that called it goes on.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "lone CR at " << i;
        } else if (text[i] == '\n') {
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "lone LF at " << i;
        }
    }
    ASSERT_TRUE(text.ends_with("\r\n"));
}

// The message of the exception of type E that action raises, or a note that it raised none.
template <typename E, typename F>
std::string MessageOf(F action) {
    // An exception that is not an E is not caught and fails the test. The note for no exception
    // lets a caller expect success as well.
    try {
        action();
    } catch (const E& e) {
        return e.Message();
    }
    return "(no exception)";
}

TFormObject GoldenForm() {
    // The form is built from the inside out, because children are copied into their parent by
    // value.
    TFormObject image{"Image1",
                      "TImage",
                      {{"Picture.Data", TFormValue::OfBinary(Bytes(0, 40))},
                       {"Stretch", TFormValue::OfIdentifier("True")}},
                      {}};
    TFormObject memo{"Memo1",
                     "TMemo",
                     {{"Left", TFormValue::OfInteger(-4)},
                      {"Lines.Strings", TFormValue::OfStringList({"one", "it's", ""})},
                      {"Items.Strings", TFormValue::OfStringList({})}},
                     {image}};
    // The "e" has a literal of its own because it is a hex digit and would otherwise be read as
    // part of the escape \xDF.
    TFormObject button{"Button1",
                       "TButton",
                       {{"Caption", TFormValue::OfString("Gr\xFC\xDF"
                                                         "e")},
                        {"Anchors", TFormValue::OfSet({})}},
                       {}};
    // Hint is given its length of 4 because the NUL inside would end a plain C string after "a".
    // HelpKeyword is a run of 64 bytes, from '0' to 'o', and a tail, so it is longer than one
    // piece and must be cut.
    return TFormObject{"Form1",
                       "TForm1",
                       {{"Left", TFormValue::OfInteger(8)},
                        {"Top", TFormValue::OfInteger(-12)},
                        {"Caption", TFormValue::OfString("It's here\r\ntoo")},
                        {"Ratio", TFormValue::OfFloat("1.5E10")},
                        {"Scale", TFormValue::OfFloat("-0.250")},
                        {"Visible", TFormValue::OfIdentifier("True")},
                        {"Font.Color", TFormValue::OfIdentifier("clRed")},
                        {"Font.Style", TFormValue::OfSet({"fsBold", "fsItalic"})},
                        {"Hint", TFormValue::OfString(std::string("a\0b\x7F", 4))},
                        {"HelpFile", TFormValue::OfString("")},
                        {"HelpKeyword", TFormValue::OfString(Bytes('0', 64) + "tail\t")}},
                       {memo, button}};
}

TEST(FormText, WritesEveryKindOfValueExactly) {
    // Each level indents by two spaces, and properties come before child objects. A quote is
    // doubled, control characters and byte 127 become # and their number, and bytes such as \xFC
    // stay as they are. HelpKeyword breaks after 64 bytes with " +" and goes on two spaces deeper.
    // The 40 bytes of Picture.Data take a row of 32 and one of 8, and a closing bracket follows
    // the last item on the same line.
    const std::string golden = CrLfLines({
        "object Form1: TForm1",
        "  Left = 8",
        "  Top = -12",
        "  Caption = 'It''s here'#13#10'too'",
        "  Ratio = 1.5E10",
        "  Scale = -0.250",
        "  Visible = True",
        "  Font.Color = clRed",
        "  Font.Style = [fsBold, fsItalic]",
        "  Hint = 'a'#0'b'#127",
        "  HelpFile = ''",
        "  HelpKeyword = '0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmno' +",
        "    'tail'#9",
        "  object Memo1: TMemo",
        "    Left = -4",
        "    Lines.Strings = (",
        "      'one'",
        "      'it''s'",
        "      '')",
        "    Items.Strings = ( )",
        "    object Image1: TImage",
        "      Picture.Data = {",
        "        000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F",
        "        2021222324252627}",
        "      Stretch = True",
        "    end",
        "  end",
        "  object Button1: TButton",
        "    Caption = 'Gr\xFC\xDF"
        "e'",
        "    Anchors = []",
        "  end",
        "end",
    });
    EXPECT_EQ(WriteFormText(GoldenForm()), golden);
    // Reading starts from the fixed text and not from what was just written, so a mistake shared
    // by writer and reader cannot cancel out.
    EXPECT_EQ(ReadFormText(golden), GoldenForm());
}

struct TRoundTrip {
    const char* Name;
    TFormValue Value;
};

// Floats are kept as text, so "007.50" comes back with its zeros. The smallest integer has no
// positive counterpart in 64 bits, so parsing the digits first and negating after would overflow.
// Strings of 64 bytes and binary data of 32 fill a piece or a row exactly, and 64 quotes with a CR
// go one byte over. The 200 '+' characters inside a list must not be taken for the '+' that joins
// pieces.
const TRoundTrip kRoundTrips[] = {
    {"quotes", TFormValue::OfString("''x'")},
    {"every control character and DEL", TFormValue::OfString(Bytes(0, 32) + "\x7F"
                                                                            "a\x7F")},
    {"NUL bytes", TFormValue::OfString(std::string("\0\0a\0", 4))},
    {"bytes 128 and above", TFormValue::OfString(Bytes(128, 128))},
    {"empty string", TFormValue::OfString("")},
    {"a piece exactly long", TFormValue::OfString(std::string(64, 'x'))},
    {"a piece and a byte", TFormValue::OfString(std::string(64, '\'') + "\r")},
    {"very long, every byte", TFormValue::OfString(Bytes(0, 100000))},
    {"long UTF-8", TFormValue::OfString([] {
         std::string text;
         // Each round adds nine bytes, in characters of two, three and four. The first 64 bytes
         // are seven rounds and one byte, so a plain cut there would split the two-byte character.
         for (int i = 0; i < 500; ++i) text += "\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80";
         return text;
     }())},
    {"zero", TFormValue::OfInteger(0)},
    {"smallest integer", TFormValue::OfInteger(std::numeric_limits<std::int64_t>::min())},
    {"largest integer", TFormValue::OfInteger(std::numeric_limits<std::int64_t>::max())},
    {"float with exponent", TFormValue::OfFloat("-2.5e-3")},
    {"float as written", TFormValue::OfFloat("007.50")},
    {"exponent only", TFormValue::OfFloat("3E+5")},
    {"identifier", TFormValue::OfIdentifier("alClient")},
    {"reference to another form", TFormValue::OfIdentifier("Form2.Edit1")},
    {"empty set", TFormValue::OfSet({})},
    {"set", TFormValue::OfSet({"akLeft", "akTop", "akRight", "akBottom"})},
    {"empty list", TFormValue::OfStringList({})},
    {"awkward list",
     TFormValue::OfStringList({"", "'", "\r\n", std::string("\0", 1), std::string(200, '+')})},
    {"empty binary", TFormValue::OfBinary("")},
    {"one byte", TFormValue::OfBinary("\xFF")},
    {"one line of binary", TFormValue::OfBinary(Bytes(7, 32))},
    {"every byte as binary", TFormValue::OfBinary(Bytes(0, 256) + Bytes(0, 1))},
};

TEST(FormText, EveryKindOfValueReadsBackEqual) {
    for (const TRoundTrip& row : kRoundTrips) {
        SCOPED_TRACE(row.Name);
        // The value stands before another property, before "end" and, in the form itself, before
        // "object", so a reader that takes too much or too little of it goes wrong on what
        // follows. The two equal children must both come back.
        TFormObject child{"Panel1", "TPanel", {{"Value", row.Value}, {"Tag", row.Value}}, {}};
        const TFormObject form{"Form1", "TForm1", {{"Value", row.Value}}, {child, child}};
        const std::string text = WriteFormText(form);
        ExpectOnlyCrLfLineEnds(text);
        EXPECT_EQ(ReadFormText(text), form);
    }
}

// Characters of two, three and four bytes, each after a run of one to four single bytes, so
// that some cut falls on every byte of a character.
TEST(FormText, LongStringsAreNeverCutInsideACharacter) {
    for (const char* character : {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}) {
        for (int lead = 1; lead <= 4; ++lead) {
            std::string text(static_cast<std::size_t>(lead), 'a');
            // Even with the two-byte character this makes 200 bytes and the lead, more than three
            // pieces. With a lead of 1 the pairs lie at offsets 1-2 up to 63-64 and beyond, so a
            // cut after 64 bytes would split one.
            for (int i = 0; i < 100; ++i) text += character;
            const std::string written = WriteFormText(
                TFormObject{"Form1", "TForm1", {{"Caption", TFormValue::OfString(text)}}, {}});
            // Without a cut the loop below would find nothing to look at and would pass.
            ASSERT_NE(written.find(" +\r\n"), std::string::npos) << "the string was not cut";
            // A piece after the first starts its line with four spaces, two for the property and
            // two for the continuation. The first piece stands on the Caption line and is not
            // looked at.
            for (std::size_t quote = written.find("\r\n    '"); quote != std::string::npos;
                 quote = written.find("\r\n    '", quote + 1)) {
                // Seven characters on, past CR, LF, four spaces and the quote, is the first byte
                // of the piece.
                const auto first = static_cast<unsigned char>(written[quote + 7]);
                // In UTF-8 a byte whose top two bits are 10 continues a character, so no piece may
                // begin with one.
                EXPECT_NE(first & 0xC0, 0x80) << "a piece starts inside " << character << " at "
                                              << quote << ", lead " << lead;
            }
        }
    }
}

// Every text below holds the same form, as other writers or hands may leave it.
TFormObject VariantForm() {
    TFormObject button{"Button1", "TButton", {{"Tag", TFormValue::OfInteger(-1)}}, {}};
    // Small, but it holds what the variants vary: a quote and a CR LF inside a string, a list,
    // binary data and a child object.
    return TFormObject{"Form1",
                       "TForm1",
                       {{"Caption", TFormValue::OfString("It's\r\nhere")},
                        {"Lines.Strings", TFormValue::OfStringList({"a", "bc"})},
                        {"Data", TFormValue::OfBinary("\x0A\x1B\xFF")}},
                       {button}};
}

TEST(FormText, ReadsTheVariantsOtherWritersLeave) {
    // In a list, strings side by side are separate items and '+' joins them, so 'a' 'b' + 'c' + ''
    // is "a" and "bc". Leading zeros do not count: #0039 is the quote and #00010 the LF. An object
    // opened with "inherited" or "inline" must compare equal to one opened with "object".
    const struct {
        const char* Name;
        std::string Text;
    } variants[] = {
        {"as written", WriteFormText(VariantForm())},
        {"LF line ends",
         "object Form1: TForm1\n  Caption = 'It''s'#13#10'here'\n  Lines.Strings = (\n    'a'\n"
         "    'bc')\n  Data = {\n    0A1BFF}\n  object Button1: TButton\n    Tag = -1\n  end\n"
         "end\n"},
        {"CR line ends, no end at the last line",
         "object Form1: TForm1\r  Caption = 'It''s'#13#10'here'\r  Lines.Strings = (\r'a'\r"
         "'bc')\r  Data = {0A1BFF}\robject Button1: TButton\rTag = -1\rend\rend"},
        {"any indentation, tabs, blank lines and trailing spaces",
         "\r\n\tobject Form1: TForm1  \r\n        Caption = 'It''s'#13#10'here'\r\n\r\n"
         "Lines.Strings = (  'a'   'bc'  )\r\n \t Data = {  0A\r\n 1B\r\n\r\nFF  }\r\n"
         "   object Button1: TButton\r\nTag = -1\r\n\t\tend\r\n end  \r\n\r\n"},
        {"strings cut with + at line ends and within a line",
         "object Form1: TForm1\r\n  Caption = 'It' +\r\n    '''s'#13 +\r\n    #10 + 'here'\r\n"
         "  Lines.Strings = (\r\n    'a'\r\n    'b' +\r\n    'c')\r\n  Data = {0A1BFF}\r\n"
         "  object Button1: TButton\r\n    Tag = -1\r\n  end\r\nend\r\n"},
        {"character codes with leading zeros, lower-case hex",
         "object Form1: TForm1\r\n  Caption = 'It'#0039's'#013#00010'here'\r\n"
         "  Lines.Strings = ('a' 'bc')\r\n  Data = {0a1bFf}\r\n"
         "  object Button1: TButton\r\n    Tag = -1\r\n  end\r\nend\r\n"},
        {"inherited and inline objects, keywords in any case",
         "INHERITED Form1: TForm1\r\n  Caption = 'It''s'#13#10'here'\r\n"
         "  Lines.Strings = ('a' 'bc')\r\n  Data = {0A1BFF}\r\n"
         "  inline Button1: TButton\r\n    Tag = -1\r\n  End\r\nEND\r\n"},
        {"all on one line",
         "object Form1: TForm1 Caption = 'It''s'#13#10'here' Lines.Strings = ('a' 'b' + 'c' + '')"
         " Data = {0A1BFF} Object Button1: TButton Tag = -1 end end"},
    };
    for (const auto& variant : variants) {
        SCOPED_TRACE(variant.Name);
        TFormObject read;
        // Reading inside MessageOf puts a parser error's text into the failure report, and the
        // loop goes on with the next variant.
        EXPECT_EQ(MessageOf<classlib::EParserError>([&] { read = ReadFormText(variant.Text); }),
                  "(no exception)");
        EXPECT_EQ(read, VariantForm());
    }
}

TEST(FormText, TextThatCannotBeReadWholeIsRejectedNamingLineAndWhatWasExpected) {
    const struct {
        std::string Text;
        const char* Message;
    } rejected[] = {
        {"", "line 1: expected 'object', found the end of the text"},
        {" \r\n\r\n", "line 3: expected 'object', found the end of the text"},
        {"Caption = 'x'", "line 1: expected 'object', found 'Caption'"},
        {"object : TForm1\r\nend", "line 1: expected an object name after 'object', found ':'"},
        {"inherited Form1 TForm1\r\nend",
         "line 1: expected ':' after object name Form1, found 'TForm1'"},
        {"object Form1:\r\nend", "line 2: expected a class name after 'Form1:', found 'end'"},
        // A component's name is one word, as the IDE names components: never dotted.
        {"object Form.One: TForm1\r\nend",
         "line 1: expected an object name after 'object', found 'Form.One'"},
        {"object Form1: Forms.TForm1\r\nend",
         "line 1: expected a class name after 'Form1:', found 'Forms.TForm1'"},
        {"object Inline: TForm1\r\nend",
         "line 1: expected an object name after 'object', found 'Inline'"},
        {"object Form1: TForm1\r\n  Left = 8\r\n  Caption 'x'\r\nend",
         "line 3: expected '=' after property name Caption, found a string"},
        {"object Form1: TForm1\n\n  Font. = 1\nend",
         "line 3: expected '=' after property name Font, found '.'"},
        {"object Form1: TForm1\r\r  Left =\r  end\rend",
         "line 4: expected a value for Left, found 'end'"},
        {"object Form1: TForm1\r\n  Left = 1 2\r\nend",
         "line 2: expected a property, 'object' or 'end' in object Form1 (line 1), found '2'"},
        {"object Form1: TForm1\r\n  Left = 1\x01\r\nend",
         "line 2: expected a property, 'object' or 'end' in object Form1 (line 1), found "
         "character #1"},
        {"object Form1: TForm1\r\n  Caption = 'abc\r\nend",
         "line 2: expected a closing ' for the string, found the end of the line"},
        {"object Form1: TForm1\r\n  Caption = 'abc''",
         "line 2: expected a closing ' for the string, found the end of the text"},
        {"object Form1: TForm1\r\n  Caption = 'a'#\r\nend",
         "line 2: expected a character number after #, found character #13"},
        {"object Form1: TForm1\r\n  Caption = #00256\r\nend",
         "line 2: expected a character number from 0 to 255, found #00256"},
        {"object Form1: TForm1\r\n  Caption = 'a' +\r\n  Left = 1\r\nend",
         "line 3: expected a string after '+' in Caption, found 'Left'"},
        {"object Form1: TForm1\r\n  Left = 99999999999999999999\r\nend",
         "line 2: expected an integer from -9223372036854775808 to 9223372036854775807, found "
         "99999999999999999999"},
        {"object Form1: TForm1\r\n  Anchors = [akLeft akTop]\r\nend",
         "line 2: expected ',' or ']' in the set of Anchors, found 'akTop'"},
        {"object Form1: TForm1\r\n  Anchors = [akLeft,]\r\nend",
         "line 2: expected a set element in Anchors, found ']'"},
        {"object Form1: TForm1\r\n  Lines.Strings = (\r\n    'one'\r\n    2)\r\nend",
         "line 4: expected a string or ')' in the list of Lines.Strings, found '2'"},
        {"object Form1: TForm1\r\n  Lines.Strings = (\r\n    'one'\r\n",
         "line 4: expected a string or ')' in the list of Lines.Strings, found the end of the "
         "text"},
        {"object Form1: TForm1\r\n  Picture.Data = {\r\n    0A5}\r\nend",
         "line 2: expected an even number of hex digits in the binary data of Picture.Data, "
         "found 3"},
        {"object Form1: TForm1\r\n  Picture.Data = {\r\n    0A5G}\r\nend",
         "line 3: expected a hex digit or '}' in the binary data of Picture.Data, found 'G'"},
        {"object Form1: TForm1\r\n  Picture.Data = {\r\n    0A54\r\n",
         "line 4: expected '}' to close the binary data of Picture.Data (line 2), found the end "
         "of the text"},
        {"object Form1: TForm1\r\n  object Button1: TButton\r\n  end\r\n",
         "line 4: expected 'end' of object Form1 (line 1), found the end of the text"},
        {"object Form1: TForm1\r\nend\r\nobject Form2: TForm2\r\nend\r\n",
         "line 3: expected the end of the text after the last 'end', found 'object'"},
        {"object Form1: TForm1\r\nend\r\nend\r\n",
         "line 3: expected the end of the text after the last 'end', found 'end'"},
    };
    for (const auto& row : rejected) {
        EXPECT_EQ(MessageOf<classlib::EParserError>([&] { ReadFormText(row.Text); }), row.Message)
            << row.Text;
    }
}

TEST(FormText, WhatWouldNotReadBackIsRefusedNamingTheObject) {
    // The bad name or value goes into a child, so the message has to name Button1, where the fault
    // is, and not the form that holds it.
    const auto formWith = [](std::string name, TFormValue value) {
        TFormObject button{"Button1", "TButton", {{std::move(name), std::move(value)}}, {}};
        return TFormObject{"Form1", "TForm1", {}, {button}};
    };
    // Keywords are refused as names in any case, since "INHERITED" or "End" would be read back as
    // the keyword. "15" is refused as a float because, without a point or exponent, it would read
    // back as an integer.
    const struct {
        TFormObject Form;
        const char* Message;
    } refused[] = {
        {TFormObject{"Form 1", "TForm1", {}, {}},
         "Cannot write object Form 1 as form text: 'Form 1' is not a valid object name"},
        {TFormObject{"Form1", "", {}, {}},
         "Cannot write object Form1 as form text: '' is not a valid class name"},
        {TFormObject{"Form.One", "TForm1", {}, {}},
         "Cannot write object Form.One as form text: 'Form.One' is not a valid object name"},
        {TFormObject{"INHERITED", "TForm1", {}, {}},
         "Cannot write object INHERITED as form text: 'INHERITED' is not a valid object name"},
        {formWith("Font.", TFormValue::OfInteger(1)),
         "Cannot write object Button1 as form text: 'Font.' is not a valid property name"},
        {formWith("End", TFormValue::OfInteger(1)),
         "Cannot write object Button1 as form text: 'End' is not a valid property name"},
        {formWith("Align", TFormValue::OfIdentifier("al Client")),
         "Cannot write object Button1 as form text: 'al Client' is not a valid identifier for "
         "Align"},
        {formWith("Align", TFormValue::OfIdentifier("object")),
         "Cannot write object Button1 as form text: 'object' is not a valid identifier for Align"},
        {formWith("Anchors", TFormValue::OfSet({"akLeft", "1"})),
         "Cannot write object Button1 as form text: '1' is not a valid set element of Anchors"},
        {formWith("Ratio", TFormValue::OfFloat("15")),
         "Cannot write object Button1 as form text: '15' is not a valid float of Ratio"},
        {formWith("Ratio", TFormValue::OfFloat("1.5x")),
         "Cannot write object Button1 as form text: '1.5x' is not a valid float of Ratio"},
    };
    for (const auto& row : refused) {
        EXPECT_EQ(MessageOf<classlib::EWriteError>([&] { WriteFormText(row.Form); }), row.Message);
    }
}

// Objects A1 .. Adepth, each holding the next.
TFormObject Nested(std::size_t depth) {
    TFormObject root{"A1", "TPanel", {{"Tag", TFormValue::OfInteger(1)}}, {}};
    // Points at the innermost object so far. Each new object goes into that object's own empty
    // list, so the objects above it are not moved and the pointer stays valid.
    TFormObject* deepest = &root;
    for (std::size_t level = 2; level <= depth; ++level) {
        deepest->Children.push_back(TFormObject{"A" + std::to_string(level), "TPanel", {}, {}});
        // Taken after the push_back, because only then does the new object have its place in the
        // list.
        deepest = &deepest->Children.back();
    }
    return root;
}

TEST(FormText, NestingUpToTheBoundReadsBackAndDeeperIsRefused) {
    const TFormObject deepest = Nested(ide::kFormTextMaxDepth);
    EXPECT_EQ(ReadFormText(WriteFormText(deepest)), deepest);

    // The writer must stop at A1001, the first object past the bound, although 10000 are there.
    EXPECT_EQ(MessageOf<classlib::EWriteError>([] { WriteFormText(Nested(10000)); }),
              "Cannot write object A1001 as form text: objects nested more than 1000 deep");

    // Put together by hand, since the writer refuses to produce text this deep.
    std::string tooDeep;
    for (int level = 1; level <= 10000; ++level) {
        tooDeep += "object A" + std::to_string(level) + ": TPanel\n";
    }
    // With an "end" for each object, the depth is the one thing the reader can object to.
    for (int level = 1; level <= 10000; ++level) tooDeep += "end\n";
    EXPECT_EQ(MessageOf<classlib::EParserError>([&] { ReadFormText(tooDeep); }),
              "line 1001: expected 'end' of object A1000 (line 1000), found objects nested more "
              "than 1000 deep");
}

}  // namespace
