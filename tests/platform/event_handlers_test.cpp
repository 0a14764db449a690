// The code an event property writes into its form's unit, in sources and headers as users and
// other writers leave them.
#include <gtest/gtest.h>

#include <memory>

#include "platform/ide/event_handlers.h"

namespace {

// The separator as it must stand before the handler, compared character for character.
const char kRule[] =
    "//---------------------------------------------------------------------------";

TEST(EventHandlers, TheHandlerGoesOnLinesOfItsOwnAtTheSourcesEnd) {
    // The line end is the one the source already uses; with none to go by, as in "int x;" and the
    // empty source, it is CR LF. An unfinished last line is ended first, while an empty source
    // gets no break before the rule.
    const struct {
        const char* name;
        std::string source;
        std::string expected;
    } cases[] = {
        {"ending with its line end", "#include \"Unit1.h\"\r\n",
         "#include \"Unit1.h\"\r\n" + std::string(kRule) +
             "\r\nvoid __fastcall TForm1::GoClick(TObject *Sender)\r\n{\r\n}\r\n"},
        {"without a last line end", "int x;",
         "int x;\r\n" + std::string(kRule) +
             "\r\nvoid __fastcall TForm1::GoClick(TObject *Sender)\r\n{\r\n}\r\n"},
        {"lone LF, without a last line end", "a\nint x;",
         "a\nint x;\n" + std::string(kRule) +
             "\nvoid __fastcall TForm1::GoClick(TObject *Sender)\n{\n}\n"},
        {"empty", "",
         std::string(kRule) + "\r\nvoid __fastcall TForm1::GoClick(TObject *Sender)\r\n{\r\n}\r\n"},
    };
    for (const auto& c : cases) {
        ide::TModule unit;
        // No header is set, so the handler has to go into the source without a place for its
        // declaration.
        unit.Source = std::make_shared<ide::TEditBuffer>("Unit1.cpp", c.source, false);
        ide::AddEventHandler(unit, "Form1", "GoClick");
        EXPECT_EQ(unit.Source->Text(), c.expected) << c.name;
        // The second call must find the handler already there and leave the text alone.
        ide::AddEventHandler(unit, "Form1", "GoClick");
        EXPECT_EQ(unit.Source->Text(), c.expected) << c.name << ", added twice";
    }
}

// The declaration goes after the published section's last line: the section ends at the next
// label, at the class's end, or at a blank line.
TEST(EventHandlers, TheDeclarationEndsThePublishedSection) {
    const std::string declaration = "    void __fastcall GoClick(TObject *Sender);\r\n";
    // The first blank line ends the section even when a label follows later, so "int kept;" stays
    // below the declaration. A blank line may hold spaces, and it is kept as it was. A header
    // without a published label is left unchanged.
    const struct {
        const char* name;
        std::string header;
        std::string expected;
    } cases[] = {
        {"up to the next label", "__published:\r\n    TButton *Button1;\r\nprivate:\r\n",
         "__published:\r\n    TButton *Button1;\r\n" + declaration + "private:\r\n"},
        {"up to a blank line",
         "__published:\r\n    TButton *Button1;\r\n\r\n    int kept;\r\nprivate:\r\n",
         "__published:\r\n    TButton *Button1;\r\n" + declaration +
             "\r\n    int kept;\r\nprivate:\r\n"},
        {"a blank line of spaces", "__published:\r\n    TButton *Button1;\r\n  \r\n};\r\n",
         "__published:\r\n    TButton *Button1;\r\n" + declaration + "  \r\n};\r\n"},
        {"up to the class's end", "__published:\r\n};\r\n",
         "__published:\r\n" + declaration + "};\r\n"},
        {"no published section", "class TForm1 {\r\n};\r\n", "class TForm1 {\r\n};\r\n"},
    };
    for (const auto& c : cases) {
        ide::TModule unit;
        // The source starts empty, and only the header is compared here.
        unit.Source = std::make_shared<ide::TEditBuffer>("Unit1.cpp", "", false);
        unit.Header = std::make_shared<ide::TEditBuffer>("Unit1.h", c.header, false);
        ide::AddEventHandler(unit, "Form1", "GoClick");
        EXPECT_EQ(unit.Header->Text(), c.expected) << c.name;
    }
}

}  // namespace
