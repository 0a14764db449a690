// The three rules of the editor's macro pane, with the entries that the tests' example lines and
// the benchmark's text need: directive lines to their end, %key% references, and the percent
// signs and script commands as keywords.
#pragma once

#include "colormemo/colorrules.h"

inline void AddMacroPaneRules(TDrawRules& rules) {
    TColorRule& lines = rules.Add();
    lines.KeyDrawingType = dtBeginLineEnd;
    lines.DefKeyColor = clBlue;
    lines.SetKeyLineEndLst({"%%ifdef;blue", "%%endif;blue", "%%define;blue", "%%;green"});
    lines.SetKeyBegEndLst({"%;%;blue"});  // kept with the rule, not read by its type

    TColorRule& references = rules.Add();
    references.KeyDrawingType = dtBeginEnd;
    references.PartWord = true;
    references.SetKeyBegEndLst({"%;%;blue"});

    TColorRule& words = rules.Add();
    words.KeyDrawingType = dtKeyShow;
    words.PartWord = true;
    words.DefKeyColor = clPurple;
    words.SetKeywords({"%ifdef;maroon", "%endif;maroon", "%;green", "--CreateForm;purple",
                       "--SetVal;purple", "--MessageBox;purple", "--FindFormComponent"});
}
