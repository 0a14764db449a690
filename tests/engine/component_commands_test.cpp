// The component commands, property lines and verb lines on a form of the IDE stand-in.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/classlib/streams.h"
#include "platform/ide/model.h"
#include "platform/ide/property_values.h"
#include "support/case_name.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Every run starts with a project and a form Form1 that is current.
class ComponentTest : public EngineTest {
  protected:
    // Puts the project and form lines before the test's own, so a test that needs another form
    // must call RunText itself.
    std::unique_ptr<TZedoDirerator> Run(const std::string& lines) {
        return RunText(
            "--CreateProject=P.cpp,,,cpApplication\r\n"
            "--CreateForm=Form,Form1,Unit1,,,cmAddToProject\r\n" +
            lines);
    }
    // The project's first unit. The call to at() throws if the run made none, instead of reading
    // past the list.
    std::shared_ptr<ide::TDesignForm> Form() const { return Ide.Project()->Units.at(0)->Form; }
    std::shared_ptr<ide::TDesignComponent> Find(const std::string& name) const {
        return Form()->Find(name);
    }
    // What a component's parent is called, or "-" for none.
    std::string ParentOf(const std::string& name) const {
        // The component must exist, as the result of Find is used unchecked. The parent is a weak
        // reference, and one that is gone reads as "-".
        const auto parent = Find(name)->Parent.lock();
        return parent ? parent->Name : "-";
    }
    // Reads what the component has stored, not what a macro would get, so a property still at its
    // default shows as "<unset>". The description from the form supplies the type needed to format
    // the value.
    std::string Stored(const std::string& component, const std::string& property) const {
        const ide::TFormProperty* found = Find(component)->FindProperty(property);
        return found ? ide::FormatValue(
                           *Form()->DescriptionOf(*Find(component)).FindProperty(property),
                           found->Value)
                     : "<unset>";
    }
    std::vector<std::string> Errors() const { return UI.Errors(); }
};

TEST_F(ComponentTest, ACreatedComponentIsCurrentAndTakesPropertyLines) {
    auto engine =
        Run("--CreateComponent=TButton,,50,50,100,100\r\n"
            "Caption=\"OK, then\"\r\n"
            "--GetProp=Caption,text\r\n"
            "--GetProp=Left,left\r\n"
            "--CreateComponent=TButton,,0,0,10,10\r\n"
            "--GetProp=Name,second\r\n");
    // The quotes keep the comma inside the value and are not part of it.
    EXPECT_EQ(Value(*engine, "text"), "OK, then");
    EXPECT_EQ(Value(*engine, "left"), "50");
    // A name is made from the class name without its T and the first free number. The second
    // button is now current, so this is its name.
    EXPECT_EQ(Value(*engine, "second"), "Button2");
    EXPECT_EQ(ParentOf("Button1"), "Form1");
    EXPECT_THAT(Errors(), IsEmpty());
}

// "it" nests each new component in the one before, as far as they can hold others; "It" is a
// name like any other.
TEST_F(ComponentTest, ItNestsInTheCurrentComponent) {
    Run("--CreateComponent=TPanel,,0,0,100,100\r\n"
        "--CreateComponent=TGroupBox,it,0,0,50,50\r\n"
        "--CreateComponent=TPanel,it,0,0,20,20\r\n"
        "--CreateComponent=TButton,it,1,1,5,5\r\n"
        "--CreateComponent=TLabel,it,1,1,5,5\r\n"
        "--CreateComponent=TEdit,It,1,1,5,5\r\n"
        "--CreateComponent=TEdit,Panel1,1,1,5,5\r\n");
    // Each creation makes the new component current, so the next "it" refers to the one just made.
    EXPECT_EQ(ParentOf("GroupBox1"), "Panel1");
    EXPECT_EQ(ParentOf("Panel2"), "GroupBox1");
    EXPECT_EQ(ParentOf("Button1"), "Panel2");
    EXPECT_EQ(ParentOf("Label1"), "Form1");  // a button holds nothing
    // No component is called "It", and an unknown parent name puts the component on the form
    // without an error.
    EXPECT_EQ(ParentOf("Edit1"), "Form1");
    EXPECT_EQ(ParentOf("Edit2"), "Panel1");
    EXPECT_THAT(Errors(), IsEmpty());
}

struct BadCreate {
    const char* name;
    const char* Line;
    // The messages expected, in order. A row can expect none and still create nothing, as the
    // unknown class does.
    std::vector<std::string> Errors;
};

class BadCreateTest : public ComponentTest, public ::testing::WithParamInterface<BadCreate> {};

TEST_P(BadCreateTest, ReportsAndCreatesNothing) {
    // Index -1 drops the current component without reporting anything. The "it" rows then have
    // nothing to refer to, and the error list holds just what the tested line adds.
    auto engine = Run(std::string("--FindFormComponent\r\n--GetSubComponent (-1)\r\n") +
                      GetParam().Line + "\r\n--IsComponentValid=current\r\n");
    EXPECT_EQ(Errors(), GetParam().Errors);
    const bool itFault = std::string_view(GetParam().Line).find(",it,") != std::string_view::npos;
    // "it" without a current component still places the component, on the form.
    EXPECT_EQ(Form()->Owned().size(), itFault && GetParam().Errors.size() == 1 ? 1u : 0u);
}

// The rows cover a letter for a number, one number too few and a lone class name. Each message
// repeats the whole line after the command word.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadCreateTest,
    ::testing::Values(
        BadCreate{"LetterForX",
                  "--CreateComponent=TButton,,x,0,1,1",
                  {"Badly formed CreateComponent TButton,,x,0,1,1"}},
        BadCreate{"FiveItems",
                  "--CreateComponent=TButton,,0,0,1",
                  {"Badly formed CreateComponent TButton,,0,0,1"}},
        BadCreate{"OneItem", "--CreateComponent=TButton", {"Badly formed CreateComponent TButton"}},
        BadCreate{"ItWithoutComponent",
                  "--CreateComponent=TButton,it,0,0,1,1",
                  {"CreateComponent bad parent: it is null"}},
        BadCreate{"ItAndBadNumbers",
                  "--CreateComponent=TButton,it,0,0,1,z",
                  {"CreateComponent bad parent: it is null",
                   "Badly formed CreateComponent TButton,it,0,0,1,z"}},
        BadCreate{"UnknownClass", "--CreateComponent=TNothing,,0,0,1,1", {}}),
    testing_support::CaseName());

struct SubIndex {
    const char* name;
    // Text rather than a number, so a row can also pass a letter.
    const char* Index;
    bool WithComponent;
    const char* Expected;  // the current component's name afterwards, or "-"
    std::vector<std::string> Errors;
};

class SubIndexTest : public ComponentTest, public ::testing::WithParamInterface<SubIndex> {};

TEST_P(SubIndexTest, PicksAnOwnedComponentOrLeavesNone) {
    // The form owns the three components in the order of their creation: Panel1, Button1, Edit1.
    // The ternary makes either the form current or, through a name nobody has, nothing.
    auto engine = Run(
        std::string("--CreateComponent=TPanel,,0,0,9,9\r\n"
                    "--CreateComponent=TButton,it,0,0,9,9\r\n"
                    "--CreateComponent=TEdit,,0,0,9,9\r\n") +
        (GetParam().WithComponent ? "--FindFormComponent\r\n" : "--FindComponent (Nobody)\r\n") +
        "--GetSubComponent (" + GetParam().Index + ")\r\n--GetProp=Name,current\r\n");
    // Without a current component --GetProp stores an empty value, which stands for "-" in the
    // table.
    EXPECT_EQ(Value(*engine, "current").empty() ? "-" : Value(*engine, "current"),
              GetParam().Expected);
    EXPECT_EQ(Errors(), GetParam().Errors);
}

// Indexes run from 0 to 2 here. -1 means none and is no error, while 3 and -2 are out of bounds. A
// bad index and a missing component are both reported, the index first.
INSTANTIATE_TEST_SUITE_P(
    Indexes, SubIndexTest,
    ::testing::Values(
        SubIndex{"First", "0", true, "Panel1", {}},
        SubIndex{"NestedCountsToo", "1", true, "Button1", {}},
        SubIndex{"Last", "2", true, "Edit1", {}},
        SubIndex{"TheCount",
                 "3",
                 true,
                 "-",
                 {"GetSubComponent out of bounds: only 3 not 3 subcomponents"}},
        SubIndex{"MinusOne", "-1", true, "-", {}},
        SubIndex{"MinusTwo",
                 "-2",
                 true,
                 "-",
                 {"GetSubComponent out of bounds: only 3 not -2 subcomponents"}},
        SubIndex{"Letter", "a", true, "-", {"GetSubComponent bad index a"}},
        SubIndex{"NoCurrent", "0", false, "-", {"GetSubComponent: but currently NULL"}},
        SubIndex{"LetterAndNoCurrent",
                 "a",
                 false,
                 "-",
                 {"GetSubComponent bad index a", "GetSubComponent: but currently NULL"}}),
    testing_support::CaseName());

// Property paths are matched name by name, case-sensitively, each level among its own editors.
TEST_F(ComponentTest, PropertyPathsReachSubPropertiesOnly) {
    auto engine =
        Run("--CreateComponent=TButton,,0,0,75,25\r\n"
            "Font.Name=Arial\r\n"
            "Font.Height=-20\r\n"
            "Font.Style.fsBold=True\r\n"
            "caption=lower\r\n"
            "Font.=x\r\n"
            "--GetProp=Nothing,missing\r\n"
            "--GetProp=Font.Size,size\r\n"
            "--SetVal=missing2,stale\r\n"
            "--FindComponent (Nobody)\r\n"
            "--GetProp=Caption,missing2\r\n");
    // Three lines walk into Font, the last one two levels deep, where True puts fsBold into the
    // style set.
    EXPECT_EQ(Stored("Button1", "Font.Name"), "Arial");
    EXPECT_EQ(Stored("Button1", "Font.Height"), "-20");
    EXPECT_EQ(Stored("Button1", "Font.Style"), "[fsBold]");
    // Font.Name and Font.Height must not land on the button's own properties of the same name: its
    // Name has nothing stored and its Height is still 25.
    EXPECT_EQ(Stored("Button1", "Name"), "<unset>");
    EXPECT_EQ(Stored("Button1", "Height"), "25");
    // The size is worked out from the height: 20 pixels at 96 to the inch are 20 * 72 / 96 = 15
    // points.
    EXPECT_EQ(Value(*engine, "size"), "15");
    EXPECT_EQ(Value(*engine, "missing"), "");
    // The value "stale" is overwritten although no component is current, and no error is reported
    // for it.
    EXPECT_EQ(Value(*engine, "missing2"), "");  // set, and empty, without a component
    // "caption" fails by its letter case and "Font." by the empty name after the dot. Errors come
    // in the order of the lines.
    EXPECT_THAT(Errors(),
                ElementsAre("Could not find property caption", "Could not find property Font.",
                            "Could not find property Nothing"));
}

// An event gives the unit an empty handler and the header its declaration, each once.
TEST_F(ComponentTest, AnEventPropertyGivesTheUnitItsHandler) {
    // The lines up to %%endifS make the form and its components. The rest is the text for the two
    // files: the class where xHeader is defined, the #include where it is not.
    RunText(
        "%%define bUnit\r\n"
        "%%ifdefS xScript\r\n"
        "--CreateProject=P.cpp,,,cpApplication\r\n"
        "--CreateForm=Form,Form1,Unit1,,bUnit+,cmAddToProject\r\n"
        "--CreateComponent=TButton,,0,0,75,25\r\n"
        "OnClick=GoClick\r\n"
        "--CreateComponent=TButton,,0,0,75,25\r\n"
        "OnClick=GoClick\r\n"
        "OnClick=\r\n"
        "--CreateComponent=TButton,,0,0,75,25\r\n"
        "OnClick=\r\n"
        "%%endifS\r\n"
        "%%ifdef bUnit\r\n"
        "%%ifdef xHeader\r\n"
        "class TForm1 : public TForm\r\n{\r\n__published:\r\nprivate:\r\n};\r\n"
        "%%endif\r\n"
        "%%ifndef xHeader\r\n"
        "#include \"Unit1.h\"\r\n"
        "%%endif\r\n"
        "%%endif\r\n");
    const auto& unit = *Ide.Project()->Units.at(0);
    // Two buttons name GoClick, yet the handler is written once, after the text the unit had.
    EXPECT_EQ(unit.Source->Text(),
              "#include \"Unit1.h\"\r\n\r\n"
              "//---------------------------------------------------------------------------\r\n"
              "void __fastcall TForm1::GoClick(TObject *Sender)\r\n{\r\n}\r\n");
    // The declaration goes to the end of the __published section, before private.
    EXPECT_EQ(unit.Header->Text(),
              "class TForm1 : public TForm\r\n{\r\n__published:\r\n"
              "    void __fastcall GoClick(TObject *Sender);\r\nprivate:\r\n};\r\n\r\n");
    // An empty handler name clears the event and writes no handler.
    EXPECT_EQ(Stored("Button1", "OnClick"), "GoClick");
    // Button2 had its event set and then cleared, Button3 cleared without ever having one; both
    // end the same way.
    EXPECT_EQ(Stored("Button2", "OnClick"), "<unset>");
    EXPECT_EQ(Stored("Button3", "OnClick"), "<unset>");
    EXPECT_THAT(Errors(), IsEmpty());
}

// A value the property editor rejects ends the run, as any exception of the IDE does; what the
// run made stays, and every interface is given back.
TEST_F(ComponentTest, ARejectedValueEndsTheRun) {
    try {
        Run("--CreateComponent=TButton,,0,0,75,25\r\n"
            "Left=abc\r\n"
            "--SetVal=after,reached\r\n");
        // ADD_FAILURE doesn't leave the test, so the check for the button below still runs.
        ADD_FAILURE() << "the run went on";
    } catch (const classlib::Exception& e) {
        EXPECT_EQ(e.Message(), "'abc' is not a valid integer value");
    }
    // Created before the bad line, the button stays: the exception undoes nothing.
    EXPECT_NE(Find("Button1"), nullptr);
}

TEST_F(ComponentTest, VerbsRunByTheirMenuText) {
    // Text before the colon is ignored, so three pages are made. A new page is shown at once, and
    // Previous Page then goes from the third to the second. The control stays current after each
    // verb, or the next line would not find it.
    Run("--CreateComponent=TPageControl,,0,0,200,100\r\n"
        ":New &Page\r\n"
        ":New &Page\r\n"
        "anything:New &Page\r\n"
        ":Previous Page\r\n"
        ":Nope\r\n"
        "--CreateComponent=TButton,,0,0,75,25\r\n"
        ":New &Page\r\n");
    EXPECT_EQ(ParentOf("TabSheet3"), "PageControl1");
    EXPECT_EQ(Stored("TabSheet2", "Caption"), "TabSheet2");
    EXPECT_EQ(Stored("PageControl1", "ActivePage"), "TabSheet2");
    // The message lists the verbs offered at that moment, each followed by a comma and a space. A
    // button has no component editor, which gets a message of its own.
    EXPECT_THAT(Errors(),
                ElementsAre("Could not find component-editor method Nope out of New &Page, Next "
                            "Page, Previous Page, &Delete Page, ",
                            "Could not find component editor"));
}

// Deleting the last page shrinks the verb list under the loop that runs it, and the page goes
// with the references to it.
TEST_F(ComponentTest, AVerbThatShrinksTheListIsSafe) {
    // The first deletion removes the one page and with it the verb &Delete Page. The second line
    // then finds three verbs and reports the missing one.
    Run("--CreateComponent=TPageControl,,0,0,200,100\r\n"
        ":New &Page\r\n"
        ":&Delete Page\r\n"
        ":&Delete Page\r\n");
    EXPECT_EQ(Find("TabSheet1"), nullptr);
    // The control must not keep pointing at the page that is gone.
    EXPECT_EQ(Stored("PageControl1", "ActivePage"), "<unset>");
    EXPECT_THAT(Errors(), ElementsAre("Could not find component-editor method &Delete Page out of "
                                      "New &Page, Next Page, Previous Page, "));
}

// The verbs of a page control from each state it can be in: what pages it has afterwards, and
// which one it shows.
struct PageVerbs {
    const char* name;
    const char* Lines;  // run on PageControl1, which starts without pages
    std::vector<std::string> Pages;
    const char* Active;  // "<unset>" for none
    std::vector<std::string> Errors;
};

class PageVerbsTest : public ComponentTest, public ::testing::WithParamInterface<PageVerbs> {
  protected:
    // The page names in the order PagesOf gives them, so a row checks their order as well as their
    // number.
    std::vector<std::string> Pages() const {
        std::vector<std::string> names;
        for (const auto& page : ide::PagesOf(*Find("PageControl1"))) names.push_back(page->Name);
        return names;
    }
};

TEST_P(PageVerbsTest, EveryVerbWorksFromEveryState) {
    Run(std::string("--CreateComponent=TPageControl,,0,0,200,100\r\n") + GetParam().Lines);
    EXPECT_EQ(Pages(), GetParam().Pages);
    EXPECT_EQ(Stored("PageControl1", "ActivePage"), GetParam().Active);
    EXPECT_EQ(Errors(), GetParam().Errors);
}

// The verb list of a control that shows no page: &Delete Page is missing from it.
const char kNoDeleteVerb[] =
    "Could not find component-editor method &Delete Page out of New &Page, Next Page, Previous "
    "Page, ";

// A new page becomes the one shown, so after three of them Next Page wraps from TabSheet3 to
// TabSheet1. Deleting shows the page after, or the one before if there is none after: TabSheet2 of
// three gives way to TabSheet3. An empty ActivePage shows none, and then &Delete Page is not
// offered although pages exist. Page names match in any letter case, as tabsheet1 does.
INSTANTIATE_TEST_SUITE_P(
    States, PageVerbsTest,
    ::testing::Values(
        PageVerbs{"NoPageStepsNowhere", ":Next Page\r\n:Previous Page\r\n", {}, "<unset>", {}},
        PageVerbs{"NoPageHasNothingToDelete", ":&Delete Page\r\n", {}, "<unset>", {kNoDeleteVerb}},
        PageVerbs{"OnePageStepsToItself",
                  ":New &Page\r\n:Next Page\r\n:Previous Page\r\n",
                  {"TabSheet1"},
                  "TabSheet1",
                  {}},
        PageVerbs{"NextOnTheLastWrapsToTheFirst",
                  ":New &Page\r\n:New &Page\r\n:New &Page\r\n:Next Page\r\n",
                  {"TabSheet1", "TabSheet2", "TabSheet3"},
                  "TabSheet1",
                  {}},
        PageVerbs{"PreviousOnTheFirstWrapsToTheLast",
                  ":New &Page\r\n:New &Page\r\n:New &Page\r\n:Next Page\r\n:Previous Page\r\n",
                  {"TabSheet1", "TabSheet2", "TabSheet3"},
                  "TabSheet3",
                  {}},
        PageVerbs{"DeletingShowsTheNextPage",
                  ":New &Page\r\n:New &Page\r\n:New &Page\r\n:Next Page\r\n:&Delete Page\r\n",
                  {"TabSheet2", "TabSheet3"},
                  "TabSheet2",
                  {}},
        PageVerbs{"DeletingAMiddlePageShowsTheNextPage",
                  ":New &Page\r\n:New &Page\r\n:New &Page\r\n:Previous Page\r\n:&Delete Page\r\n",
                  {"TabSheet1", "TabSheet3"},
                  "TabSheet3",
                  {}},
        PageVerbs{"DeletingTheLastPageShowsTheOneBefore",
                  ":New &Page\r\n:New &Page\r\n:&Delete Page\r\n",
                  {"TabSheet1"},
                  "TabSheet1",
                  {}},
        PageVerbs{"DeletingTheOnlyPageShowsNone",
                  ":New &Page\r\n:&Delete Page\r\n:Next Page\r\n:&Delete Page\r\n",
                  {},
                  "<unset>",
                  {kNoDeleteVerb}},
        PageVerbs{"FromNoPageShownNextShowsTheFirst",
                  ":New &Page\r\n:New &Page\r\nActivePage=\r\n:Next Page\r\n",
                  {"TabSheet1", "TabSheet2"},
                  "TabSheet1",
                  {}},
        PageVerbs{"FromNoPageShownPreviousShowsTheLast",
                  ":New &Page\r\n:New &Page\r\nActivePage=\r\n:Previous Page\r\n",
                  {"TabSheet1", "TabSheet2"},
                  "TabSheet2",
                  {}},
        PageVerbs{"NoPageShownHasNothingToDelete",
                  ":New &Page\r\nActivePage=\r\n:&Delete Page\r\n",
                  {"TabSheet1"},
                  "<unset>",
                  {kNoDeleteVerb}},
        PageVerbs{"ActivePageTakesItsOwnPagesByName",
                  ":New &Page\r\n:New &Page\r\nActivePage=tabsheet1\r\n:&Delete Page\r\n",
                  {"TabSheet2"},
                  "TabSheet2",
                  {}}),
    testing_support::CaseName());

// ActivePage names one of the control's own pages; anything else is refused before a verb can
// act on it, and the refusal says what the control takes.
TEST_F(ComponentTest, ActivePageRefusesWhatIsNoPageOfTheControl) {
    struct Case {
        const char* Target;
        const char* Message;
    };
    // A plain component, the form, the control itself and a page of another control. TabSheet3
    // belongs to PageControl2, so being a page is not enough.
    const Case kCases[] = {
        {"Button1",
         "'Button1' is not a page of PageControl1; ActivePage takes one of its pages: TabSheet1, "
         "TabSheet2"},
        {"Form1",
         "'Form1' is not a page of PageControl1; ActivePage takes one of its pages: TabSheet1, "
         "TabSheet2"},
        {"PageControl1",
         "'PageControl1' is not a page of PageControl1; ActivePage takes one of its pages: "
         "TabSheet1, TabSheet2"},
        {"TabSheet3",
         "'TabSheet3' is not a page of PageControl1; ActivePage takes one of its pages: "
         "TabSheet1, TabSheet2"},
    };
    for (const Case& c : kCases) {
        // Each case gets its own folder and IDE, so component names and counts start afresh. The
        // host points at a local object here and must be set back after the loop.
        testing_support::TempDir dir;
        ide::TIde ide(dir.Path(), Files);
        Host.ToolServices = &ide;
        try {
            RunText(std::string("--CreateProject=P.cpp,,,cpApplication\r\n"
                                "--CreateForm=Form,Form1,Unit1,,,cmAddToProject\r\n"
                                "--CreateComponent=TButton,,0,0,75,25\r\n"
                                "--CreateComponent=TPageControl,,0,0,200,100\r\n"
                                ":New &Page\r\n:New &Page\r\n"
                                "--CreateComponent=TPageControl,,0,0,200,100\r\n"
                                ":New &Page\r\n"
                                "--FindComponent (PageControl1)\r\n"
                                "ActivePage=") +
                    c.Target + "\r\n:&Delete Page\r\n");
            ADD_FAILURE() << c.Target << " was taken";
        } catch (const classlib::Exception& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
        // Taken from the local IDE, since Form() would look in the fixture's.
        const auto form = ide.Project()->Units.at(0)->Form;
        // The refused line ended the run, so the deletion after it never ran and the target still
        // exists.
        EXPECT_NE(form->Find(c.Target), nullptr) << c.Target;
        // Six are Button1, the two page controls and their three pages.
        EXPECT_EQ(form->Owned().size(), 6u) << c.Target;
        // An exception that ends the run must release the interfaces too, and this is checked
        // before the local IDE goes away.
        EXPECT_EQ(ide.LiveInterfaces(), 0) << c.Target;
    }
    // The local IDE of the last case no longer exists, so the host must get the fixture's back
    // before another macro runs.
    Host.ToolServices = &Ide;
    try {
        Run("--CreateComponent=TPageControl,,0,0,200,100\r\n"
            "--CreateComponent=TButton,,0,0,75,25\r\n"
            "--FindComponent (PageControl1)\r\nActivePage=Button1\r\n");
        ADD_FAILURE() << "Button1 was taken";
    } catch (const classlib::Exception& e) {
        EXPECT_EQ(e.Message(),
                  "'Button1' is not a page of PageControl1; ActivePage takes one of its pages: it "
                  "has none");
    }
}

// A form file may name any component as a page control's active page: the verbs act on the
// control's own pages only, and the named component is left alone.
TEST_F(ComponentTest, AForeignActivePageFromAFormFileIsNoPage) {
    // Closing the project leaves the form on disk, where its file can be changed before it is
    // opened again.
    Run("--CreateComponent=TButton,,0,0,75,25\r\n"
        "--CreateComponent=TPageControl,,0,0,200,100\r\n"
        ":New &Page\r\n:New &Page\r\n"
        "--CloseProject=closed\r\n");
    const std::string formFile = Dir.Path() + "/Unit1.dfm";
    std::string text = classlib::ReadWholeFile(formFile);
    const std::string shown = "ActivePage = TabSheet2";
    // ASSERT ends the test here if the text is not found; the replacement below would otherwise
    // start from npos and throw.
    ASSERT_NE(text.find(shown), std::string::npos) << text;
    text.replace(text.find(shown), shown.size(), "ActivePage = Button1");
    Dir.Write("Unit1.dfm", text);
    auto engine = RunText(
        "--OpenProject=P.cpp\r\n--OpenForm=Form1\r\n--FindComponent (PageControl1)\r\n"
        ":&Delete Page\r\n:Next Page\r\n--GetProp=ActivePage,shown\r\n",
        "reopen.mac");
    // Button1 counts as no page shown, so the deletion isn't offered and Next Page starts from the
    // first page.
    EXPECT_EQ(Value(*engine, "shown"), "TabSheet1");
    EXPECT_NE(Find("Button1"), nullptr);
    EXPECT_NE(Find("TabSheet2"), nullptr);
    EXPECT_THAT(Errors(), ElementsAre(kNoDeleteVerb));
}

TEST_F(ComponentTest, RenamingKeepsReferencesAndRefusesClashes) {
    // The component is found as "edit1" in another letter case. Renaming it changes what the
    // label's FocusControl shows.
    Run("--CreateComponent=TEdit,,0,0,75,25\r\n"
        "--CreateComponent=TLabel,,0,0,75,25\r\n"
        "FocusControl=Edit1\r\n"
        "--FindComponent (edit1)\r\n"
        "Name=edName\r\n");
    EXPECT_EQ(Stored("Label1", "FocusControl"), "edName");
    EXPECT_EQ(Find("Edit1"), nullptr);
    // "EDNAME" differs from "edName" by letter case alone, and that is a clash.
    EXPECT_THROW(RunText("--OpenForm=Form1\r\n--CreateComponent=TEdit,,0,0,75,25\r\n"
                         "Name=EDNAME\r\n",
                         "clash.mac"),
                 classlib::Exception);
    // The new edit took the name Edit1, free since the renaming, and keeps it when its own
    // renaming is refused.
    EXPECT_NE(Find("Edit1"), nullptr);
}

const char kIconMessage[] =
    "Icon resource not found. Use one of *SCRPLUS,*IDE,*SCRHOTS,*SCRICON1, 2 or 3 or a filename";
const char kBitmapMessage[] = "Icon resource not found. Use *SCRPLUS or a filename";

TEST_F(ComponentTest, PicturesComeFromThePackageAndFromFilesAndMarkTheFormModified) {
    // The pictures are taken from the package's resources and written out as files, so the file
    // rows and the resource rows can be compared with the same bytes.
    const std::string icon(PackageModule().FindResource("SCRICON1", classlib::RT_GROUP_ICON)->Data);
    const std::string bitmap(PackageModule().FindResource("SCRPLUS", classlib::RT_BITMAP)->Data);
    const std::string iconFile = Dir.Write("one.ico", icon);
    const std::string bitmapFile = Dir.Write("plus.bmp", bitmap);
    // The name ends in .ico but the content is plain text, so the content has to decide.
    const std::string notIcon = Dir.Write("not.ico", "plain text");
    // The picture of the image made last.
    auto picture = [this] {
        const ide::TFormProperty* data = Form()->Owned().back()->FindProperty("Picture.Data");
        return data ? data->Value.Text : std::string();
    };
    Run("--CreateComponent=TImage,,0,0,32,32\r\n--Icon=*MAINICON\r\n");
    const std::string mainIcon(
        PackageModule().FindResource("MAINICON", classlib::RT_GROUP_ICON)->Data);
    // The stored data starts with the length of the class name, 5 for TIcon and 7 for TBitmap,
    // then the name and the picture's bytes.
    EXPECT_EQ(picture(), "\x05TIcon" + mainIcon);

    // An empty error means that the line succeeds. Refused lines leave the image without a
    // picture: a name that merely begins like a resource, an empty name, a missing file, and an
    // icon given where a bitmap is wanted.
    const struct {
        std::string Line;
        std::string Error;
        std::string Picture;
    } kCases[] = {
        {"--Icon=" + iconFile, "", "\x05TIcon" + icon},
        {"--Bitmap=" + bitmapFile, "", "\x07TBitmap" + bitmap},
        {"--Bitmap=*SCRPLUS", "", "\x07TBitmap" + bitmap},
        {"--Icon=*SCRPLUS_NOT", kIconMessage, ""},
        {"--Icon=", kIconMessage, ""},
        {"--Icon=" + notIcon, kIconMessage, ""},
        {"--Icon=" + Dir.Path() + "/missing.ico", kIconMessage, ""},
        {"--Bitmap=*MAINICON", kBitmapMessage, ""},
        {"--Bitmap=" + iconFile, kBitmapMessage, ""},
    };
    for (const auto& c : kCases) {
        // A new image for each case, as a picture left from the case before would hide a failure.
        RunText("--OpenForm=Form1\r\n--CreateComponent=TImage,,0,0,32,32\r\n", "image.mac");
        UI.Boxes.clear();
        // Cleared between the two runs, so a form found modified afterwards got the flag from the
        // picture line and not from creating the image.
        Form()->Modified = false;
        RunText("--OpenForm=Form1\r\n--FindComponent (" + Form()->Owned().back()->Name + ")\r\n" +
                    c.Line + "\r\n",
                "picture.mac");
        EXPECT_EQ(picture(), c.Picture) << c.Line;
        EXPECT_EQ(Errors(),
                  c.Error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Error})
            << c.Line;
        // Set on the component directly, yet the form learns of it, or it would not be saved.
        EXPECT_EQ(Form()->Modified, !c.Picture.empty()) << c.Line;
    }

    // Only an image takes a picture; without a current component the line is no command.
    UI.Boxes.clear();
    RunText(
        "--OpenForm=Form1\r\n--CreateComponent=TButton,,0,0,9,9\r\n--Icon=*MAINICON\r\n"
        "--FindComponent (Nobody)\r\n--Icon=*MAINICON\r\n--Bitmap=*SCRPLUS\r\n",
        "button.mac");
    // One error for three picture lines: the button is refused, and the two lines without a
    // current component say nothing.
    EXPECT_THAT(Errors(), ElementsAre("Component is not a TImage"));
}

// A verb runs only when its whole menu text is given, accelerator and letter case as listed.
TEST_F(ComponentTest, AVerbIsMatchedByItsWholeText) {
    Run("");
    // The start of a verb, one without its accelerator, one in other letter case, one with a
    // character too many, and the start of a verb not on offer.
    for (const char* verb : {"New", "New Page", "new &page", "New &Page2", "&Delete"}) {
        UI.Boxes.clear();
        RunText("--OpenForm=Form1\r\n--CreateComponent=TPageControl,,0,0,200,100\r\n:" +
                    std::string(verb) + "\r\n",
                "verb.mac");
        EXPECT_THAT(Errors(),
                    ElementsAre("Could not find component-editor method " + std::string(verb) +
                                " out of New &Page, Next Page, Previous Page, "))
            << verb;
    }
    // Checked after all five runs, so none of the near matches made a page.
    EXPECT_EQ(Find("TabSheet1"), nullptr);
}

// A new page fills its page control below the tabs, and no size of it is negative.
TEST_F(ComponentTest, ANewPageFillsItsPageControlBelowTheTabs) {
    Run("--CreateComponent=TPageControl,,0,0,200,100\r\n:New &Page\r\n"
        "--CreateComponent=TPageControl,,0,0,6,20\r\n:New &Page\r\n");
    // A page keeps 4 pixels at the left, right and bottom and 24 at the top: 200 - 8 = 192 wide
    // and 100 - 28 = 72 high. The second control is 6 by 20, which would give -2 and -8, so both
    // are held at 0.
    const struct {
        const char* page;
        const char* property;
        const char* value;
    } cases[] = {
        {"TabSheet1", "Left", "4"},    {"TabSheet1", "Top", "24"},  {"TabSheet1", "Width", "192"},
        {"TabSheet1", "Height", "72"}, {"TabSheet2", "Width", "0"}, {"TabSheet2", "Height", "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Stored(c.page, c.property), c.value) << c.page << "." << c.property;
    }
    EXPECT_THAT(Errors(), IsEmpty());
}

// Deleting a page takes what is placed on it along, and with them every reference to them;
// references to what stays are kept.
TEST_F(ComponentTest, DeletingAPageClearsOnlyTheReferencesToWhatGoes) {
    // Edit1 sits on the first page and Edit2 on the form, with one label pointing at each. The
    // labels are current at the end, so the page control must be found again before its verbs can
    // run, and Previous Page goes back from TabSheet2 to TabSheet1.
    Run("--CreateComponent=TPageControl,,0,0,200,100\r\n"
        ":New &Page\r\n"
        ":New &Page\r\n"
        "--CreateComponent=TEdit,TabSheet1,0,0,75,25\r\n"
        "--CreateComponent=TEdit,,0,0,75,25\r\n"
        "--CreateComponent=TLabel,,0,0,75,25\r\n"
        "FocusControl=Edit1\r\n"
        "--CreateComponent=TLabel,,0,0,75,25\r\n"
        "FocusControl=Edit2\r\n"
        "--FindComponent (PageControl1)\r\n"
        ":Previous Page\r\n"
        ":&Delete Page\r\n");
    EXPECT_EQ(Find("TabSheet1"), nullptr);
    EXPECT_EQ(Find("Edit1"), nullptr);
    EXPECT_EQ(Stored("PageControl1", "ActivePage"), "TabSheet2");
    EXPECT_EQ(Stored("Label1", "FocusControl"), "<unset>");
    // Clearing all references instead of those to the deleted components would fail here.
    EXPECT_EQ(Stored("Label2", "FocusControl"), "Edit2");
    EXPECT_THAT(Errors(), IsEmpty());
}

// Only the form owns components: one placed inside another is still the form's.
TEST_F(ComponentTest, AComponentOtherThanTheFormOwnsNothing) {
    auto engine =
        Run("--CreateComponent=TPanel,,0,0,100,100\r\n"
            "--CreateComponent=TButton,it,0,0,75,25\r\n"
            "--FindComponent (Panel1)\r\n"
            "--GetSubComponent (0)\r\n"
            "--IsComponentValid=sub\r\n"
            "--FindFormComponent\r\n"
            "--GetSubComponent (1)\r\n"
            "--GetProp=Name,second\r\n");
    // The failed lookup left no current component, so the validity check stores an empty value.
    EXPECT_EQ(Value(*engine, "sub"), "");
    // Index 1 of the form is the button, although its parent is the panel: ownership and parent
    // are separate.
    EXPECT_EQ(Value(*engine, "second"), "Button1");
    EXPECT_THAT(Errors(), ElementsAre("GetSubComponent out of bounds: only 0 not 0 subcomponents"));
}

}  // namespace
