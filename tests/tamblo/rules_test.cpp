// The macro rules colour a macro line as the editor's macro pane and the about window show it:
// the rules applied in order, a later rule winning on equal z-order.
#include <gtest/gtest.h>

#include <string>

#include "colormemo/colorlayout.h"
#include "support/case_name.h"
#include "tamblo/Tamblo_rules.h"

namespace {

// One fully visible line.
class TOneLine : public TMemoLines {
  public:
    explicit TOneLine(std::string text) : text_(std::move(text)) {}
    int LineCount() const override { return 1; }
    int LineIndex(int) const override { return 0; }
    int LineLength(int) const override { return int(text_.size()); }
    int LineFromChar(int) const override { return 0; }
    bool LineFullyVisible(int) const override { return true; }
    void AppendLineText(int, std::string& out) const override { out += text_; }

  private:
    std::string text_;
};

char Letter(TColor color) {
    switch (color) {
        case clGreen:
            return 'g';
        case clBlue:
            return 'b';
        case clPurple:
            return 'p';
        case clMaroon:
            return 'm';
        default:
            return '?';
    }
}

// One letter per character: the colour it is painted in, "." for the normal text colour.
std::string Colours(const std::string& line) {
    TDrawRules rules;
    AddMacroRules(rules);
    TColorLayout layout;
    layout.Compute(TOneLine(line), TPaintInput{}, rules, THotSpot{});
    std::string colours(line.size(), '.');
    for (int i = 0; i < layout.Runs().Count(); ++i) {
        const TKeyDescr& run = layout.Runs()[i];
        for (int at = run.BegPos; at <= run.EndPos && at < int(line.size()); ++at)
            colours[static_cast<std::size_t>(at)] = Letter(run.Color);
    }
    return colours;
}

struct ColourCase {
    const char* name;
    std::string line;
    std::string colours;
};

class MacroRulesTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(MacroRulesTest, ColourTheLine) {
    EXPECT_EQ(Colours(GetParam().line), GetParam().colours) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MacroRulesTest,
    ::testing::Values(
        ColourCase{"KeyReference", "Hello %name%!", "......gbbbbg."},
        ColourCase{"DefineLine", "%%define name value", "ggbbbbbbbbbbbbbbbbb"},
        ColourCase{"CommentLine", "%% full-line comments", "ggggggggggggggggggggg"},
        ColourCase{"ReferenceInAWord", "In the code, %key%s expanded",
                   ".............gbbbg.........."},
        ColourCase{"CommandWord", "--CreateForm=TForm1", "pppppppppppp......."},
        // Listed without a colour: the rule's own, purple.
        ColourCase{"CommandListedWithoutColour", "--FindFormComponent", "ppppppppppppppppppp"},
        // Not listed at all.
        ColourCase{"CommandNotListed", "--IsComponentValid=key", "......................"},
        ColourCase{"DirectiveWordInText", "x %ifdef y", "..gmmmmm.."},
        ColourCase{"PlainText", "plain text", ".........."}),
    testing_support::CaseName());

}  // namespace
