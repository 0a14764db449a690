#include "tamblo/Tamblo_rules.h"

#include "colormemo/colorrules.h"

void AddMacroRules(TDrawRules& rules) {
    // Directive and comment lines, coloured from the marker to the end of the line. The
    // begin-end list rides along with the design; this drawing type never reads it.
    TColorRule& lines = rules.Add();
    lines.KeyDrawingType = dtBeginLineEnd;
    lines.DefKeyColor = clBlue;
    lines.SetKeyLineEndLst({"%%ifdef;blue", "%%ifndef;blue", "%%endif;blue", "%%define;blue",
                            "%%ldef;blue", "%%endldef;blue", "%%ifeq;blue", "%%ifneq;blue",
                            "%%;green"});
    lines.SetKeyBegEndLst({"%;%;blue"});

    // %key% references. The keywords are kept with the rule but unused by its drawing type.
    TColorRule& references = rules.Add();
    references.KeyDrawingType = dtBeginEnd;
    references.PartWord = true;
    references.SetKeyBegEndLst({"%;%;blue"});
    references.SetKeywords({"%ifdef;maroon", "%ifndef;maroon", "%endif;maroon", "%;green"});

    // Inline directives, the percent signs and the script commands. Two commands carry no colour
    // and so take the rule's own.
    TColorRule& words = rules.Add();
    words.KeyDrawingType = dtKeyShow;
    words.PartWord = true;
    words.DefKeyColor = clPurple;
    words.SetKeywords({"%ifdef;maroon",
                       "%ifndef;maroon",
                       "%endif;maroon",
                       "%ifeq;maroon",
                       "%ifneq;maroon",
                       "%;green",
                       "--CreateForm;purple",
                       "--CreateComponent;purple",
                       "--FindComponent;purple",
                       "--OpenForm;purple",
                       "--GetSubComponent;purple",
                       "--GetVals;purple",
                       "--SetVal;purple",
                       "--MessageBox;purple",
                       "--Call;purple",
                       "--NotAutoCreate;purple",
                       "--CreateFile;purple",
                       "--SaveFile;purple",
                       "--CreateProject;purple",
                       "--CloseProject;purple",
                       "--OpenProject;purple",
                       "--EnsureUniqueName;purple",
                       "--FindFormComponent",
                       "--AddIntRange;purple",
                       "--AddDoubleRange;purple",
                       "--AddIndexRange;purple",
                       "--IsFormValid;purple",
                       "--GetProp;purple",
                       "--Icon;purple",
                       "--Bitmap;purple",
                       "--IsComponentInstalled"});
}
