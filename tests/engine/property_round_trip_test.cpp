// Every kind of property set through its editor, read back, saved, opened again and read again;
// and the text each kind refuses, with the message that says why.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/classlib/streams.h"

namespace {

using ::testing::HasSubstr;

// One row of the table: a property line for a component, then the property to read and the texts
// expected. Property need not be what Line sets, which is how a Font.Height line can be checked
// through Font.Size. An empty FileText skips the look into the form file.
struct Kind {
    std::string Component;
    std::string Property;
    std::string Line;      // the property line as a script writes it
    std::string Value;     // what the editor reads back
    std::string FileText;  // what the form file holds for it
};

// The lines are all run before any value is read, so no row may overwrite what another expects.
// Size and Height follow 96 pixels to 72 points: 12 gives -16, and -13 gives 9.75, read as 10. At
// the edge, 1610612736 gives -2147483648, the lowest 32-bit number. A colour with a name is
// written by name, so 255 becomes clRed, while $00123456 is written as 1193046.
const std::vector<Kind> kKinds = {
    {"Button1", "Caption", "Caption=\"It's O, K\"", "It's O, K", "Caption = 'It''s O, K'"},
    {"Button1", "Left", "Left=-5", "-5", "Left = -5"},
    {"Button1", "Top", "Top=$10", "16", "Top = 16"},
    {"Button1", "Enabled", "Enabled=false", "False", "Enabled = False"},
    {"Panel1", "Align", "Align=alclient", "alClient", "Align = alClient"},
    {"Button1", "Anchors", "Anchors=[akRight, akLeft]", "[akLeft,akRight]",
     "Anchors = [akLeft, akRight]"},
    {"Panel1", "Color", "Color=clRed", "clRed", "Color = clRed"},
    {"Label1", "Color", "Color=$00123456", "$00123456", "Color = 1193046"},
    {"Edit1", "Color", "Color=255", "clRed", "Color = clRed"},
    {"Button1", "Font.Name", "Font.Name=Arial", "Arial", "Font.Name = 'Arial'"},
    {"Button1", "Font.Size", "Font.Size=12", "12", "Font.Height = -16"},
    {"Button1", "Font.Style", "Font.Style.fsItalic=True", "[fsItalic]", "Font.Style = [fsItalic]"},
    {"Button1", "Constraints.MinWidth", "Constraints.MinWidth=10", "10",
     "Constraints.MinWidth = 10"},
    {"Memo1", "Lines", "Lines=one\\ntwo", "(TStrings)",
     "Lines.Strings = (\r\n      'one'\r\n      'two')"},
    {"Label1", "FocusControl", "FocusControl=edit1", "Edit1", "FocusControl = Edit1"},
    {"Button1", "OnClick", "OnClick=GoClick", "GoClick", "OnClick = GoClick"},
    {"Panel1", "Caption", "Caption=", "", ""},
    // Integers fit 32 bits, what a conversion makes of them too; a font's Size is its Height.
    {"Edit1", "Left", "Left=-2147483648", "-2147483648", "Left = -2147483648"},
    {"Memo1", "Tag", "Tag=$FFFFFFFF", "-1", "Tag = -1"},
    {"CheckBox1", "Font.Size", "Font.Name=Courier", "8", ""},
    {"Panel1", "Font.Size", "Font.Size=1610612736", "1610612736", "Font.Height = -2147483648"},
    {"Edit1", "Font.Size", "Font.Size=-1610612735", "-1610612735", "Font.Height = 2147483647"},
    {"Label1", "Font.Size", "Font.Height=-13", "10", "Font.Height = -13"},
    {"Memo1", "Font.Height", "Font.Size=9", "-12", "Font.Height = -12"},
};

class PropertyKindsTest : public EngineTest {
  protected:
    // Gives each row a variable of its own, built from prefix and row number: with "set", row 0
    // reads Caption of Button1 into set0. Two prefixes let the values before and after the save be
    // compared with the same row.
    static std::string Reads(const std::string& prefix) {
        std::string lines;
        for (std::size_t i = 0; i < kKinds.size(); ++i) {
            lines += "--FindComponent (" + kKinds[i].Component +
                     ")\r\n--GetProp=" + kKinds[i].Property + "," + prefix + std::to_string(i) +
                     "\r\n";
        }
        return lines;
    }
};

TEST_F(PropertyKindsTest, EveryKindSurvivesASaveAndAReopen) {
    std::string lines =
        "--CreateProject=P.cpp,,,cpApplication\r\n"
        "--CreateForm=Form,Form1,Unit1,,,cmAddToProject\r\n";
    // The names are left empty, so the components get the default ones the table uses, Button1 to
    // CheckBox1. A second component of a type would get another number.
    for (const char* type : {"TButton", "TPanel", "TMemo", "TLabel", "TEdit", "TCheckBox"}) {
        lines += "--CreateComponent=" + std::string(type) + ",,0,0,50,20\r\n";
    }
    for (const Kind& kind : kKinds) {
        lines += "--FindComponent (" + kind.Component + ")\r\n" + kind.Line + "\r\n";
    }
    // The values are read before the close, so a wrong one can be told apart from a value lost in
    // saving.
    auto made = RunText(lines + Reads("set") + "--CloseProject=closed\r\n");
    // Without a saved project the second run would have nothing to open, so the test ends here.
    ASSERT_EQ(Value(*made, "closed"), "true");
    auto reopened =
        RunText("--OpenProject=P.cpp\r\n--OpenForm=Form1\r\n" + Reads("read"), "reopen.mac");
    const std::string form = classlib::ReadWholeFile(Dir.Path() + "/Unit1.dfm");
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
        const Kind& kind = kKinds[i];
        EXPECT_EQ(Value(*made, "set" + std::to_string(i)), kind.Value) << kind.Line;
        EXPECT_EQ(Value(*reopened, "read" + std::to_string(i)), kind.Value) << kind.Line;
        if (!kind.FileText.empty()) {
            EXPECT_THAT(form, HasSubstr(kind.FileText)) << kind.Line;
        }
    }
    // A value equal to its default is not written.
    EXPECT_THAT(form, testing::Not(HasSubstr("Caption = ''")));
    EXPECT_THAT(UI.Errors(), testing::IsEmpty());
}

struct Refusal {
    std::string Line;
    std::string Message;
};

// A refused property line does not go to the error box like a refused creation: the exception
// leaves RunText, and the test catches it. So one run can show one refusal.
TEST_F(PropertyKindsTest, EachKindRefusesBadTextSayingWhy) {
    // The last font sizes lie just past the 32-bit limit for heights: 1610612737 times 96 / 72 is
    // 2147483649 when rounded. The two signs differ by one because 2147483648 fits only as a
    // negative number. Form file words are matched ignoring case, and the message names them in
    // small letters.
    const Refusal kRefusals[] = {
        {"Left=abc", "'abc' is not a valid integer value"},
        {"Left=99999999999", "'99999999999' is not a valid integer value"},
        {"Enabled=yes", "'yes' is not a valid boolean value: use True or False"},
        {"Align=alMiddle", "'alMiddle' is not a valid value of Align"},
        {"Anchors=akLeft", "'akLeft' is not a valid set: write it as [a,b]"},
        {"Anchors=[akNowhere]", "'akNowhere' is not a valid element of Anchors"},
        {"Font.Color=reddish",
         "'reddish' is not a valid colour: use a name such as clRed or a number"},
        {"Name=1st", "'1st' is not a valid component name"},
        {"Name=Button2", "A component named Button2 already exists"},
        {"Font=x", "Font cannot be set as text"},
        {"OnClick=a b", "'a b' is not a valid identifier"},
        {"Left=4294967295", "'4294967295' is not a valid integer value"},
        {"Font.Height=-2147483649", "'-2147483649' is not a valid integer value"},
        {"Font.Size=2147483647",
         "'2147483647' is not a valid font size: its height of -2863311529 pixels is out of "
         "range"},
        {"Font.Size=1610612737",
         "'1610612737' is not a valid font size: its height of -2147483649 pixels is out of "
         "range"},
        {"Font.Size=-1610612736",
         "'-1610612736' is not a valid font size: its height of 2147483648 pixels is out of "
         "range"},
        // The words of form files name nothing, so that what is named can be saved.
        {"Name=end", "'end' is not a valid component name: end is a word of form files"},
        {"Name=OBJECT", "'OBJECT' is not a valid component name: object is a word of form files"},
        {"Name=Inherited",
         "'Inherited' is not a valid component name: inherited is a word of form files"},
        {"Name=inLine", "'inLine' is not a valid component name: inline is a word of form files"},
        {"OnClick=Object", "'Object' is not a valid identifier: object is a word of form files"},
        {"OnClick=End", "'End' is not a valid identifier: end is a word of form files"},
    };
    // The exception leaves the project of that run open, so each refusal gets a folder and an IDE
    // of its own.
    for (const Refusal& refusal : kRefusals) {
        testing_support::TempDir dir;
        ide::TIde ide(dir.Path(), Files);
        // RunText works on the IDE that Host points to, so this must come before it.
        Host.ToolServices = &ide;
        try {
            // Two buttons are made so that Name=Button2 has something to clash with. The search
            // makes Button1 current again, as the last one made would be otherwise.
            RunText(
                "--CreateProject=P.cpp,,,cpApplication\r\n"
                "--CreateForm=Form,Form1,Unit1,,,cmAddToProject\r\n"
                "--CreateComponent=TButton,,0,0,50,20\r\n"
                "--CreateComponent=TButton,,0,0,50,20\r\n"
                "--FindComponent (Button1)\r\n" +
                refusal.Line + "\r\n");
            // Reached only when no exception came, which means the bad text was accepted.
            ADD_FAILURE() << refusal.Line << " was taken";
        } catch (const classlib::Exception& e) {
            EXPECT_EQ(e.Message(), refusal.Message);
        }
        // Whatever IDE interfaces the run held must have been given back while the exception
        // passed through.
        EXPECT_EQ(ide.LiveInterfaces(), 0) << refusal.Line;
    }
    // Apart from the table because FocusControl needs a label. The function is called on the spot
    // and returns either the message or "taken", so one comparison covers both outcomes.
    EXPECT_EQ(
        [&] {
            testing_support::TempDir dir;
            ide::TIde ide(dir.Path(), Files);
            Host.ToolServices = &ide;
            try {
                RunText(
                    "--CreateProject=P.cpp,,,cpApplication\r\n"
                    "--CreateForm=Form,Form1,Unit1,,,cmAddToProject\r\n"
                    "--CreateComponent=TLabel,,0,0,50,20\r\nFocusControl=Nobody\r\n");
            } catch (const classlib::Exception& e) {
                return e.Message();
            }
            return std::string("taken");
        }(),
        "'Nobody' is not a component of Form1");
    // The IDEs made above are destroyed by now, so Host must point to the fixture's own again.
    Host.ToolServices = &Ide;
}

}  // namespace
