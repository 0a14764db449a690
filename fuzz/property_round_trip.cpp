/*
 * Drives one property edit through its whole life: it builds a small form, sets the value through
 * the property's editor, writes the form as text, loads that text as a module from a file system
 * held in memory and compares the two. PropertyRoundTrip runs these stages in order, and the first
 * that fails ends the trip with its own message. Two yardsticks carry through: the form's text
 * before the edit judges a refused value, and the editor's own reading after the edit judges a
 * taken one.
 */
#include "property_round_trip.h"

#include <functional>
#include <limits>
#include <memory>

#include "platform/classlib/exceptions.h"
#include "platform/ide/component_library.h"
#include "platform/ide/design_intf.h"
#include "platform/ide/form_text.h"
#include "platform/ide/model.h"
#include "platform/ide/project_files.h"
#include "platform/os/memory_file_system.h"

namespace fuzz_checks {

namespace {

// The editor of path among the component's, the way a script's property line finds it.
template <class TVisit>
bool WithEditor(const std::shared_ptr<ide::TDesignComponent>& component, ide::TDesigner& designer,
                std::string_view path, TVisit visit) {
    bool found = false;
    // Held in a std::function because it calls itself: "Font.Size" first matches the editor named
    // Font, then runs over its sub-editors with "Size". Once found is set, later editors return at
    // once, so visit runs at most once.
    std::function<void(ide::TPropertyEditor&, std::string_view)> step =
        [&](ide::TPropertyEditor& editor, std::string_view rest) {
            const std::size_t dot = rest.find('.');
            if (found || editor.GetName() != rest.substr(0, dot)) return;
            if (dot == std::string_view::npos) {
                found = true;
                visit(editor);
                return;
            }
            editor.GetProperties(
                [&](ide::TPropertyEditor& sub) { step(sub, rest.substr(dot + 1)); });
        };
    ide::TComponentList list;
    list.Add(component);
    ide::GetComponentProperties(list, ide::tkAny, &designer,
                                [&](ide::TPropertyEditor& editor) { step(editor, path); });
    return found;
}

std::string FormText(const ide::TDesignForm& form) {
    return ide::WriteFormText(ide::FormObjectOf(form));
}

// Integers that a form file holds must fit the integer a property is.
bool IntegersFit(const ide::TFormObject& object) {
    for (const ide::TFormProperty& property : object.Properties) {
        const std::int64_t value = property.Value.Integer;
        if (value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max()) {
            return false;
        }
    }
    for (const ide::TFormObject& child : object.Children) {
        if (!IntegersFit(child)) return false;
    }
    return true;
}

}  // namespace

TRoundTrip PropertyRoundTrip(std::string_view className, std::string_view path,
                             std::string_view text) {
    // The IDE places only the classes it installs.
    if (!ide::TComponentLibrary::Standard().Installs(className)) return {};
    const auto form = ide::TDesignForm::Make("Form1", "Form");
    form->Create(nullptr, "TEdit", 8, 8, 121, 21);
    const auto pages = form->Create(nullptr, "TPageControl", 8, 40, 289, 193);
    form->Create(pages, "TTabSheet", 4, 24, 281, 165);
    // For TForm the root itself is edited; any other class is placed on the page control, not
    // directly on the form.
    const auto component =
        className == "TForm" ? form->Root : form->Create(pages, className, 4, 4, 50, 20);
    ide::TDesigner designer(form);

    // Must be taken before the editor runs, as the refusal branch compares against the untouched
    // form.
    const std::string before = FormText(*form);
    std::string set;
    try {
        // A path that no editor matches ends like a class that is not installed: not taken, and no
        // fault.
        if (!WithEditor(component, designer, path, [&](ide::TPropertyEditor& editor) {
                editor.SetValue(std::string(text));
            })) {
            return {};
        }
    } catch (const classlib::Exception& e) {
        if (e.Message().empty()) return {false, "refused without a message"};
        if (FormText(*form) != before) {
            return {false, "refused, but changed the form: " + e.Message()};
        }
        return {};
    }
    auto taken = [](std::string fault) { return TRoundTrip{true, std::move(fault)}; };
    // The value is asked back from the editor, which may word it differently from text; the
    // reopened form is held to that wording.
    WithEditor(component, designer, path,
               [&](ide::TPropertyEditor& editor) { set = editor.GetValue(); });

    std::string saved;
    try {
        const ide::TFormObject object = ide::FormObjectOf(*form);
        if (!IntegersFit(object)) return taken("an integer beyond 32 bits was taken");
        saved = ide::WriteFormText(object);
    } catch (const classlib::Exception& e) {
        return taken("taken, but the save refused it: " + e.Message());
    }
    os::TMemoryFileSystem files;
    const std::string source = "/form/Unit1.cpp";
    // The module is loaded by its source path, so the form text lies beside it under the same
    // stem.
    files.Put(source, "");
    files.Put("/form/Unit1.dfm", saved);
    std::shared_ptr<ide::TModule> reopened;
    try {
        reopened = ide::LoadModule(files, source);
    } catch (const classlib::Exception& e) {
        return taken("saved, but the reopen refused it: " + e.Message());
    }
    if (!reopened->Form) return taken("saved, but the reopen found no form");
    // The name is read after the edit, so when the edit changed Name itself, the new name is
    // looked for.
    const auto again = reopened->Form->Find(component->Name);
    if (!again) return taken("the component " + component->Name + " is gone after the reopen");
    ide::TDesigner reopenedDesigner(reopened->Form);
    std::string read;
    WithEditor(again, reopenedDesigner, path,
               [&](ide::TPropertyEditor& editor) { read = editor.GetValue(); });
    // If no editor matches the path on the reopened component, read stays empty and differs from
    // any value that is not.
    if (read != set) return taken("set as '" + set + "', reopened as '" + read + "'");
    if (FormText(*reopened->Form) != saved) return taken("the reopened form saves differently");
    return taken({});
}

}  // namespace fuzz_checks
