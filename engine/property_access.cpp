// Property and component-editor access: values go through the property editors the IDE would
// show for them, and verbs through the component's editor, as a user working the designer.
#include "engine/zedodir.h"

// Wraps the one component in a list, as the IDE call expects, and hands its property editors to
// proc together with PropPath. Callers must set PropPath, PropValue and PropFound beforehand,
// because these members carry the request in and the answer out.
void TZedoDirerator::VisitProperty(ide::TIComponentInterface* component,
                                   ide::TFormDesigner* designer,
                                   void (TZedoDirerator::*proc)(ide::TPropertyEditor&,
                                                                std::string_view)) {
    ide::TComponentList list;
    list.Add(component->GetComponentHandle());
    ide::GetComponentProperties(list, ide::tkAny, designer, [this, proc](ide::TPropertyEditor& e) {
        (this->*proc)(e, PropPath);
    });
}

void TZedoDirerator::SetPropertyText(ide::TIComponentInterface* component,
                                     ide::TFormDesigner* designer, std::string_view name,
                                     std::string_view value) {
    // A component without a handle is passed over without a report. The property is then neither
    // set nor called missing.
    if (!component->GetComponentHandle()) return;
    PropPath = name;
    PropValue = value;
    // Reset before each visit, or the success of an earlier property would hide that this one is
    // missing.
    PropFound = false;
    VisitProperty(component, designer, &TZedoDirerator::SetPropProc);
    if (!PropFound) ReportError("Could not find property " + std::string(name));
}

std::string TZedoDirerator::GetPropertyText(ide::TIComponentInterface* component,
                                            ide::TFormDesigner* designer, std::string_view name) {
    if (!component->GetComponentHandle()) return {};
    PropPath = name;
    // Cleared so that a property that is not found yields an empty text and not the value of the
    // last one.
    PropValue.clear();
    PropFound = false;
    VisitProperty(component, designer, &TZedoDirerator::GetPropProc);
    if (!PropFound) ReportError("Could not find property " + std::string(name));
    return PropValue;
}

namespace {

// Splits path at its first "."; a path ending in "." has an empty tail, which is still a tail.
bool SplitPath(std::string_view path, std::string_view& head, std::string_view& tail) {
    // "Font.Style.Bold" splits into "Font" and "Style.Bold". Without a dot, head is the whole path
    // and tail is left unset, so callers use tail only when the result is true.
    const std::size_t dot = path.find('.');
    head = path.substr(0, dot);
    if (dot == std::string_view::npos) return false;
    tail = path.substr(dot + 1);
    return true;
}

}  // namespace

// Walks the path one level per call. For "Size.Width" the editor named "Size" passes "Width" to
// its sub-editors, and the one with that name takes PropValue. Names must match in case, and
// editors with other names return at once.
void TZedoDirerator::SetPropProc(ide::TPropertyEditor& editor, std::string_view path) {
    std::string_view head, tail;
    const bool deeper = SplitPath(path, head, tail);
    if (editor.GetName() != head) return;
    if (!deeper) {
        editor.SetValue(PropValue);
        PropFound = true;
        return;
    }
    const std::string rest(tail);
    // The callback refers to rest, a local, so it may run only while GetProperties is still being
    // called.
    editor.GetProperties([this, &rest](ide::TPropertyEditor& sub) { SetPropProc(sub, rest); });
}

// Follows the path as SetPropProc does, but reads at its end. PropFound tells an empty value from
// a missing property.
void TZedoDirerator::GetPropProc(ide::TPropertyEditor& editor, std::string_view path) {
    std::string_view head, tail;
    const bool deeper = SplitPath(path, head, tail);
    if (editor.GetName() != head) return;
    if (!deeper) {
        PropValue = editor.GetValue();
        PropFound = true;
        return;
    }
    const std::string rest(tail);
    editor.GetProperties([this, &rest](ide::TPropertyEditor& sub) { GetPropProc(sub, rest); });
}

void TZedoDirerator::ExecuteVerb(ide::TIComponentInterface* component, ide::TFormDesigner* designer,
                                 std::string_view verb) {
    // Held for the whole call and declared before the editor, so the editor is destroyed first and
    // its component cannot go while a verb runs.
    const std::shared_ptr<ide::TDesignComponent> object = component->GetComponentHandle();
    if (!object) return;
    // Freed on the way out, also when a verb raises.
    const std::unique_ptr<ide::TComponentEditor> editor = ide::GetComponentEditor(object, designer);
    if (!editor) {
        ReportError("Could not find component editor");
        return;
    }
    std::string list;
    bool found = false;
    const int count = editor->GetVerbCount();
    for (int i = 0; i < count; ++i) {
        const std::string text = editor->GetVerb(i);
        if (text == verb) {
            editor->ExecuteVerb(i);
            found = true;
        }
        // Gathers the verbs on offer for the message below, such as "Edit, Align, ", so that a
        // script's author can see what would have matched.
        list += text + ", ";
    }
    if (!found) {
        ReportError("Could not find component-editor method " + std::string(verb) + " out of " +
                    list);
    }
}
