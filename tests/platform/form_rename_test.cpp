// A form's new name in the code the IDE wrote for it: identifiers only, never a part of a
// longer one, nor what stands in quotes or comments.
#include <gtest/gtest.h>

#include "platform/ide/form_rename.h"

namespace {

using ide::RenameFormInCode;
using ide::RenameFormInProjectSource;

// The form's variable and its class, looked for as two separate identifiers: "TForm1" is not
// "Form1" with a letter before it.
const ide::TFormNames kOld{"Form1", "TForm1"};
const ide::TFormNames kNew{"MainForm", "TMainForm"};

TEST(FormRenameCode, RenamesTheFormsIdentifiersAndNothingElse) {
    // A digit starts a number that runs on through letters, so "0Form1" is one token and stays. An
    // escaped quote does not end a string. A string left open ends with its line, so the next line
    // is renamed again, but a comment left open reaches to the end of the text. The slash in
    // "Form1/" is the last character, so nothing after it can make it a comment.
    struct TCase {
        const char* code;
        const char* renamed;
    } cases[] = {
        {"TForm1 *Form1;", "TMainForm *MainForm;"},
        {"__fastcall TForm1::TForm1(TComponent* Owner)",
         "__fastcall TMainForm::TMainForm(TComponent* Owner)"},
        {"Form12 Form1x xForm1 TForm1_ _Form1", "Form12 Form1x xForm1 TForm1_ _Form1"},
        {"#include \"Form1.h\" Form1", "#include \"Form1.h\" MainForm"},
        {"s = \"a \\\" Form1\"; Form1", "s = \"a \\\" Form1\"; MainForm"},
        {"c = 'F'; // Form1\r\nForm1", "c = 'F'; // Form1\r\nMainForm"},
        {"/* Form1\r\n TForm1 */ TForm1", "/* Form1\r\n TForm1 */ TMainForm"},
        {"x = 0Form1 + Form1", "x = 0Form1 + MainForm"},
        {"\"unclosed Form1\nForm1", "\"unclosed Form1\nMainForm"},
        {"/* unclosed Form1", "/* unclosed Form1"},
        {"Form1/", "MainForm/"},
        {"", ""},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(RenameFormInCode(c.code, kOld, kNew), c.renamed) << c.code;
    }
}

TEST(FormRenameCode, TheProjectSourceChangesOnlyInTheFormsLines) {
    // A lone CR has to end a line too; otherwise the whole source would be one line, and
    // "Form1->Show()" could not be told apart from the lines that change.
    for (const char* end : {"\r\n", "\n", "\r"}) {
        const std::string e = end;
        const std::string source = "USEFORM(\"Unit1.cpp\", Form1);" + e +
                                   "    Application->Title = Form1Title;" + e +
                                   "    Form1->Show(); // a line the user wrote" + e +
                                   "    Application->CreateForm(__classid(TForm1), &Form1);" + e;
        EXPECT_EQ(RenameFormInProjectSource(source, kOld, kNew),
                  "USEFORM(\"Unit1.cpp\", MainForm);" + e + "    Application->Title = Form1Title;" +
                      e + "    Form1->Show(); // a line the user wrote" + e +
                      "    Application->CreateForm(__classid(TMainForm), &MainForm);" + e)
            << "line ends of " << e.size() << " characters";
    }
}

}  // namespace
