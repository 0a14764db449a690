// Commands whose names the dispatch already knows but whose work is not yet built: the project,
// module and file commands, the component commands, and property and verb access. Until they
// are, each of them does nothing and reports nothing.
#include "engine/zedodir.h"

// Not yet built: the project, module and file commands.
void TZedoDirerator::DoCloseProject(const std::string&) {}
void TZedoDirerator::DoNotAutoCreate(const std::string&) {}
void TZedoDirerator::DoEnsureUniqueName(const std::string&) {}
void TZedoDirerator::DoCreateProject(const std::string&) {}
void TZedoDirerator::DoSaveFile(const std::string&) {}
void TZedoDirerator::DoCreateFile(const std::string&) {}
void TZedoDirerator::DoCreateForm(const std::string&) {}
void TZedoDirerator::DoOpenProject(const std::string&) {}
void TZedoDirerator::DoOpenForm(const std::string&) {}

// Not yet built: the component commands.
void TZedoDirerator::DoIcon(const std::string&) {}
void TZedoDirerator::DoBitmap(const std::string&) {}
void TZedoDirerator::DoCreateComponent(const std::string&) {}
void TZedoDirerator::DoFindComponent(const std::string&) {}
void TZedoDirerator::DoFindFormComponent(const std::string&) {}
void TZedoDirerator::DoGetSubComponent(const std::string&) {}
void TZedoDirerator::DoGetProp(const std::string&) {}

// Not yet built: property and component-editor access.
void TZedoDirerator::SetPropertyText(ide::TIComponentInterface*, ide::TFormDesigner*,
                                     std::string_view, std::string_view) {}
void TZedoDirerator::ExecuteVerb(ide::TIComponentInterface*, ide::TFormDesigner*,
                                 std::string_view) {}
