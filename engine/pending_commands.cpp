// Commands whose names the dispatch already knows but whose work is not built yet: the
// component commands, and property and verb access. Each says so, so that a script that uses
// one is never met with silence.
#include "engine/zedodir.h"

namespace {

std::string NotYet(std::string_view what) {
    return std::string(what) + " is not available yet";
}

}  // namespace

void TZedoDirerator::DoIcon(const std::string&) { ReportError(NotYet("--Icon")); }
void TZedoDirerator::DoBitmap(const std::string&) { ReportError(NotYet("--Bitmap")); }
void TZedoDirerator::DoCreateComponent(const std::string&) {
    ReportError(NotYet("--CreateComponent"));
}
void TZedoDirerator::DoFindComponent(const std::string&) { ReportError(NotYet("--FindComponent")); }
void TZedoDirerator::DoFindFormComponent(const std::string&) {
    ReportError(NotYet("--FindFormComponent"));
}
void TZedoDirerator::DoGetSubComponent(const std::string&) {
    ReportError(NotYet("--GetSubComponent"));
}
void TZedoDirerator::DoGetProp(const std::string&) { ReportError(NotYet("--GetProp")); }

void TZedoDirerator::SetPropertyText(ide::TIComponentInterface*, ide::TFormDesigner*,
                                     std::string_view name, std::string_view) {
    ReportError(NotYet("Setting the property " + std::string(name)));
}
void TZedoDirerator::ExecuteVerb(ide::TIComponentInterface*, ide::TFormDesigner*,
                                 std::string_view verb) {
    ReportError(NotYet("The component-editor verb " + std::string(verb)));
}
