/*
 * Turns a form and the text of its unit and header into one macro with three parts: script lines
 * that make the form, a template of the unit and a template of the header. FormSourceOf gathers
 * the input from a loaded module, and MakeFormMacro runs one TWriter over it. The writer walks the
 * component tree parent first and appends lines as it goes, but holds references between
 * components back until the walk is over. Picture bytes are collected beside the text, which names
 * their files. A value that no script line can express ends the work with an exception.
 */
#include "host/capture/form_macro.h"

#include <algorithm>
#include <filesystem>

#include "platform/classlib/exceptions.h"
#include "platform/ide/class_descriptions.h"
#include "platform/ide/picture_data.h"
#include "platform/ide/project_files.h"

namespace host {

namespace {

using ide::TFormObject;
using ide::TFormProperty;
using ide::TFormValue;

constexpr std::string_view kEnd = "\r\n";
// The script value that names the page a page control's verb has just made.
constexpr std::string_view kPageKey = "CapturedPage";
// What the IDE appends to a unit for each handler an event line names, and to its header.
constexpr std::string_view kHandlerRule =
    "//---------------------------------------------------------------------------";

// Text as macro text: a percent sign would open a reference; three stand for one.
std::string Literal(std::string_view text) {
    // "50%" becomes "50%%%".
    std::string macro;
    macro.reserve(text.size());
    for (const char c : text) macro += c == '%' ? std::string_view("%%%") : std::string_view(&c, 1);
    return macro;
}

bool IsBlank(char c) {
    // Without the cast, bytes above 127 would be negative where char is signed, and would count as
    // blanks.
    return static_cast<unsigned char>(c) <= ' ';
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Because this never returns, ValueText can end with a call to it and needs no return after its
// switch.
[[noreturn]] void Unscriptable(const TFormObject& object, const TFormProperty& property,
                               std::string_view why) {
    throw classlib::Exception(object.Name + "." + property.Name + " " + std::string(why) +
                              ", which no script line can give");
}

// A property line's value loses its outer blanks and one double quote at each end; quoted, it
// keeps them.
std::string Quoted(std::string_view text) {
    // Empty text is quoted too. Text that already has quotes gets a second pair, so "x" in quotes
    // is written ""x"" and loses only the outer pair when the line is read.
    const bool bare = !text.empty() && !IsBlank(text.front()) && !IsBlank(text.back()) &&
                      text.front() != '"' && text.back() != '"';
    return bare ? std::string(text) : "\"" + std::string(text) + "\"";
}

// The text a property line hands the property's editor for the value.
std::string ValueText(const TFormObject& object, const TFormProperty& property) {
    const TFormValue& value = property.Value;
    switch (value.Kind) {
        case TFormValue::TKind::Integer:
            return std::to_string(value.Integer);
        case TFormValue::TKind::Float:
        // Floats are passed on as the text they are held in, so no digits change through a
        // conversion.
        case TFormValue::TKind::Identifier:
            return value.Text;
        case TFormValue::TKind::String:
            if (HasLineBreak(value.Text)) Unscriptable(object, property, "holds a line break");
            return Quoted(value.Text);
        case TFormValue::TKind::Set: {
            std::string text = "[";
            for (const std::string& element : value.Items) {
                // The text starts as "[", so a size above 1 means an element is already there: two
                // elements give "[a,b]", none gives "[]".
                if (text.size() > 1) text += ',';
                text += element;
            }
            return text + "]";
        }
        case TFormValue::TKind::StringList: {
            std::string text;
            for (std::size_t i = 0; i < value.Items.size(); ++i) {
                const std::string& line = value.Items[i];
                // Lines are joined by a backslash and an n, so a line that already holds these two
                // characters would come back as two lines; it is refused instead.
                if (HasLineBreak(line) || line.find("\\n") != std::string::npos) {
                    Unscriptable(object, property, "has a line holding a line break or \\n");
                }
                text += (i > 0 ? "\\n" : "") + line;
            }
            return Quoted(text);
        }
        // Leaves the switch for the refusal below. Properties sends binary values to Picture
        // before it would ask for their text.
        case TFormValue::TKind::Binary:
            break;
    }
    Unscriptable(object, property, "holds binary data");
}

// The pointer leads into object.Properties and holds only while that list is unchanged; null means
// the form file stores no such property.
const TFormProperty* Find(const TFormObject& object, std::string_view name) {
    for (const TFormProperty& property : object.Properties) {
        if (property.Name == name) return &property;
    }
    return nullptr;
}

// The fallback serves both a property that is absent and one whose value is not an integer.
int IntegerOf(const TFormObject& object, std::string_view name, std::int64_t fallback) {
    const TFormProperty* property = Find(object, name);
    const std::int64_t value = property && property->Value.Kind == TFormValue::TKind::Integer
                                   ? property->Value.Integer
                                   : fallback;
    return static_cast<int>(value);
}

// The property a script line sets for a name the form file stores a value under: a string
// list is stored as its lines.
std::string PathOf(const std::string& stored, const ide::TClassDescription& description) {
    // "Items.Strings" becomes "Items", but only when the class describes Items as a string list;
    // otherwise the stored name is kept whole.
    constexpr std::string_view kLines = ".Strings";
    if (stored.ends_with(kLines)) {
        const std::string path = stored.substr(0, stored.size() - kLines.size());
        const ide::TPropertyDescription* property = description.FindProperty(path);
        if (property && property->Kind == ide::TPropertyKind::Strings) return path;
    }
    return stored;
}

// Serves a single Write, which moves the result out. It keeps references to the source and to both
// picture strings, so they must outlive it, and it tells objects apart by address, so the form
// tree must not be copied or changed meanwhile.
class TWriter {
  public:
    TWriter(const TFormSource& source, const std::string& pictureFolder,
            const std::string& pictureStem)
        : source_(source), pictureFolder_(pictureFolder), pictureStem_(pictureStem) {}

    TFormMacro Write() {
        Header();
        // The xScript section holds the script lines. The two templates come after it under bForm,
        // where xHeader chooses between header and unit.
        Line("%%ifdefS xScript");
        Line("--CreateForm=%nAncestor%,%nForm%,%nUnit%,,bForm+,cmAddToProject");
        const TFormObject& form = source_.Form;
        // A new form is given its name as its caption.
        if (!Find(form, "Caption")) Line("Caption=");
        // The form is described by its ancestor's class, as RootDescription does, and skips
        // nothing: its creating line carries no position or size.
        Properties(form, RootDescription(), {});
        for (const TFormObject& child : form.Children) Component(child, form);
        // By now every component has its line, so a reference may name one that comes later in the
        // tree. The form is selected by a directive of its own, a component by its name.
        for (const auto& [object, lines] : references_) {
            Line(object == &form ? "--FindFormComponent"
                                 : "--FindComponent (" + object->Name + ")");
            for (const std::string& line : lines) Line(line);
        }
        Line("%%endifS");
        Line("%%ifdefF bForm");
        Line("%%ifndefH xHeader");
        Text(UnitTemplate());
        Line("%%endifH");
        Line("%%ifdefH xHeader");
        Text(HeaderTemplate());
        Line("%%endifH");
        Line("%%endifF");
        // macro_ is a member, so without the move the text and all picture bytes would be copied.
        return std::move(macro_);
    }

  private:
    void Line(std::string_view line) {
        macro_.Text += line;
        macro_.Text += kEnd;
    }
    // Adds no line end; Template has already closed the last line.
    void Text(const std::string& text) { macro_.Text += text; }

    void Header() {
        std::string origin = source_.Origin;
        std::erase(origin, '%');  // a comment ends at a percent sign
        Line("%% Made by quorvex capture from " + origin + ": run as a script, it makes the form");
        Line("%% again, its unit and header from the sections below; -D nForm=NAME -D nUnit=NAME");
        Line("%% make it under other names.");
        // The defines stand before the script section and the templates, whose lines refer to
        // them.
        Line("%%define nForm " + form().Name);
        Line("%%define nUnit " + source_.UnitName);
        Line("%%define nAncestor " + source_.Ancestor);
        Line("%%define bForm");
    }

    const TFormObject& form() const { return source_.Form; }
    const ide::TClassDescription& RootDescription() const {
        return ide::DescriptionOf("T" + source_.Ancestor);
    }

    // The lines of one component placed on parent, and of what it holds.
    void Component(const TFormObject& object, const TFormObject& parent) {
        const ide::TClassDescription& description = ide::DescriptionOf(object.ClassName);
        if (object.ClassName == "TTabSheet" && parent.ClassName == "TPageControl") {
            Page(object, parent);
        } else {
            const auto* width = description.FindProperty("Width");
            const auto* height = description.FindProperty("Height");
            // A TButton on the form at 8,16 and 75 by 25 in size gives
            // "--CreateComponent=TButton,,8,16,75,25"; the parent's name stays empty for the form.
            // A missing position counts as 0, a missing size as the class's default, or 0 if the
            // class describes none.
            Line("--CreateComponent=" + object.ClassName + "," +
                 (&parent == &form() ? std::string() : parent.Name) + "," +
                 std::to_string(IntegerOf(object, "Left", 0)) + "," +
                 std::to_string(IntegerOf(object, "Top", 0)) + "," +
                 std::to_string(IntegerOf(object, "Width", width ? width->Default.Integer : 0)) +
                 "," +
                 std::to_string(IntegerOf(object, "Height", height ? height->Default.Integer : 0)));
            // The name comes before the other properties and the children, since the children's
            // creating lines and the later references use it.
            Line("Name=" + object.Name);
            Properties(object, description, {"Left", "Top", "Width", "Height"});
        }
        // Runs for pages as well, so what a page holds is placed on it under the name it was just
        // given.
        for (const TFormObject& child : object.Children) Component(child, object);
    }

    // A page is made as a user makes one, through its page control's verb, which names it,
    // captions it with its name and sizes it to the control.
    void Page(const TFormObject& page, const TFormObject& control) {
        // The order matters: the control is selected, its verb adds a page, ActivePage is stored
        // under the key, and the key then selects that page. Each page overwrites the same key, so
        // it is used at once.
        Line("--FindComponent (" + control.Name + ")");
        Line(":New &Page");
        Line("--GetProp=ActivePage," + std::string(kPageKey));
        Line("--FindComponent (%" + std::string(kPageKey) + "%)");
        Line("Name=" + page.Name);
        // The new page is captioned with its name, while a form file without a caption means an
        // empty one, so the caption is cleared.
        if (!Find(page, "Caption")) Line("Caption=");
        const int width = IntegerOf(control, "Width", 0);
        const int height = IntegerOf(control, "Height", 0);
        // The bounds a fresh page is taken to have: in a control of 289 by 193 it is at 4,24 with
        // a size of 281 by 165. Small controls stop at 0.
        const std::pair<const char*, int> made[] = {{"Left", 4},
                                                    {"Top", 24},
                                                    {"Width", std::max(width - 8, 0)},
                                                    {"Height", std::max(height - 28, 0)}};
        std::vector<std::string_view> skipped;
        for (const auto& [name, value] : made) {
            // With the expected value as fallback, an absent bound counts as equal and is skipped.
            // For an expected Width of 281, a stored 280 is written out.
            if (IntegerOf(page, name, value) == value) skipped.push_back(name);
        }
        Properties(page, ide::DescriptionOf(page.ClassName), skipped);
    }

    // The property lines of object but those skipped; references wait until every component
    // exists, and a picture is loaded from a file of its own.
    void Properties(const TFormObject& object, const ide::TClassDescription& description,
                    const std::vector<std::string_view>& skipped) {
        for (const TFormProperty& property : object.Properties) {
            if (std::find(skipped.begin(), skipped.end(), property.Name) != skipped.end()) continue;
            if (property.Value.Kind == TFormValue::TKind::Binary) {
                Picture(object, property);
                continue;
            }
            // Null for a name the class does not describe, as a stored "Items.Strings" may be;
            // such a property still gets an ordinary line.
            const ide::TPropertyDescription* described = description.FindProperty(property.Name);
            std::string value = ValueText(object, property);
            // Compared by address, so only the form's own caption follows the name; a component
            // whose caption happens to be the same text keeps it.
            if (&object == &form() && property.Name == "Caption" && value == form().Name) {
                value = "%nForm%";  // a caption that is the form's name follows the name
            } else {
                value = Literal(value);
            }
            const std::string line = PathOf(property.Name, description) + "=" + value;
            // A reference is written only after the whole tree, as the component it names may not
            // exist yet.
            if (described && described->Kind == ide::TPropertyKind::Component) {
                ReferencesOf(object).push_back(line);
            } else {
                Line(line);
            }
        }
        // A page control's verbs turn its pages; it shows the one its form file says.
        if (object.ClassName == "TPageControl" && !object.Children.empty() &&
            !Find(object, "ActivePage")) {
            ReferencesOf(object).push_back("ActivePage=");
        }
    }

    // Finds the object's held-back lines or starts an entry at the end, which keeps the order of
    // first use. The returned reference holds only until another entry is added, so callers push
    // to it at once.
    std::vector<std::string>& ReferencesOf(const TFormObject& object) {
        for (auto& [holder, lines] : references_) {
            if (holder == &object) return lines;
        }
        return references_.emplace_back(&object, std::vector<std::string>{}).second;
    }

    void Picture(const TFormObject& object, const TFormProperty& property) {
        const std::optional<ide::TPicture> picture = ide::ReadPictureData(property.Value.Text);
        // Data under another property name, data that cannot be read and other picture classes all
        // end the capture, so that no picture is dropped silently.
        if (property.Name != "Picture.Data" || !picture ||
            (picture->ClassName != "TIcon" && picture->ClassName != "TBitmap")) {
            Unscriptable(object, property, "holds data that is no icon or bitmap");
        }
        const bool icon = picture->ClassName == "TIcon";
        // With the stem Unit1, a bitmap in Image1 is named "Unit1.Image1.bmp".
        const std::string file = pictureStem_ + "." + object.Name + (icon ? ".ico" : ".bmp");
        // Nothing is written to disk here. The caller gets the name and bytes, and the script line
        // expects the file in the picture folder.
        macro_.Pictures.emplace_back(file, picture->Bytes);
        Line((icon ? "--Icon=" : "--Bitmap=") + Literal(pictureFolder_ + "/" + file));
    }

    // Saved text as a template section: the names as references, percent signs as macro text,
    // and without what the script's own lines add again: the empty line that ends every
    // expansion, and the empty handlers and declarations that the event lines write.
    std::string UnitTemplate() const {
        std::string text = source_.UnitText;
        // Stubs can be cut only from the end, and cutting one may bare another. With stubs for A
        // then B, the first pass finds A covered and cuts B, the second cuts A, and a third finds
        // nothing and stops.
        for (bool cut = true; cut;) {
            cut = false;
            for (const std::string& handler : Handlers()) {
                const std::string stub = std::string(kHandlerRule) + "\r\nvoid __fastcall T" +
                                         form().Name + "::" + handler +
                                         "(TObject *Sender)\r\n{\r\n}\r\n";
                // Only an exact empty stub matches; a handler with code in its body stays in the
                // template and shields the stubs before it.
                if (text.ends_with(stub)) {
                    text.resize(text.size() - stub.size());
                    cut = true;
                }
            }
        }
        return Template(text);
    }
    std::string HeaderTemplate() const {
        std::string text = source_.HeaderText;
        for (const std::string& handler : Handlers()) {
            const std::string declaration =
                "    void __fastcall " + handler + "(TObject *Sender);\r\n";
            // The search starts at the published section, so a like declaration above it is kept.
            // Without that section nothing is erased.
            const std::size_t published = text.find("__published:");
            const std::size_t at =
                published == std::string::npos ? published : text.find(declaration, published);
            if (at != std::string::npos) text.erase(at, declaration.size());
        }
        return Template(text);
    }

    // The handlers the event lines name, in the order they come.
    std::vector<std::string> Handlers() const {
        std::vector<std::string> handlers;
        // Walks the tree with a stack of its own instead of recursion.
        std::vector<const TFormObject*> stack{&form()};
        while (!stack.empty()) {
            const TFormObject* object = stack.back();
            stack.pop_back();
            const ide::TClassDescription& description =
                object == &form() ? RootDescription() : ide::DescriptionOf(object->ClassName);
            for (const TFormProperty& property : object->Properties) {
                const auto* described = description.FindProperty(property.Name);
                if (described && described->Kind == ide::TPropertyKind::Event) {
                    // A handler that serves several events is listed once for each; both users of
                    // the list cope, as a text already removed is simply not found again.
                    handlers.push_back(property.Value.Text);
                }
            }
            // Children are pushed last to first, so the first is popped first and the order
            // matches that of Component.
            for (auto child = object->Children.rbegin(); child != object->Children.rend();
                 ++child) {
                stack.push_back(&*child);
            }
        }
        return handlers;
    }

    std::string Template(std::string text) const {
        // Takes off one line end only: text ending in an empty line loses that line, and text
        // without one gets its last line end back below.
        if (text.ends_with("\r\n")) {
            text.resize(text.size() - 2);
        } else if (text.ends_with('\n') || text.ends_with('\r')) {
            text.pop_back();
        }
        // An empty text gives an empty section, without even a line end.
        if (text.empty()) return {};
        // Names are replaced as whole words, and the first match wins. For Form1, Unit1 and the
        // ancestor Form, "TForm1" becomes "T%xCreatedForm%" and "Unit1H" becomes
        // "%xCreatedUnit%H", while "Form10" stays as it is.
        const std::pair<std::string, std::string> names[] = {
            {form().Name, "%xCreatedForm%"},
            {"T" + form().Name, "T%xCreatedForm%"},
            {source_.UnitName, "%xCreatedUnit%"},
            {source_.UnitName + "H", "%xCreatedUnit%H"},
            {"T" + source_.Ancestor, "T%xCreatedAncestor%"},
        };
        // Covers ASCII only, whatever the locale; other bytes are copied singly as characters
        // between words.
        const auto isWord = [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '_';
        };
        std::string macro;
        std::size_t i = 0;
        while (i < text.size()) {
            if (!isWord(text[i])) {
                // A percent sign is never part of a word, so only this branch has to escape.
                macro += Literal(std::string_view(&text[i], 1));
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < text.size() && isWord(text[end])) ++end;
            const std::string_view word = std::string_view(text).substr(i, end - i);
            const auto name = std::find_if(std::begin(names), std::end(names),
                                           [word](const auto& n) { return n.first == word; });
            macro += name != std::end(names) ? name->second : std::string(word);
            i = end;
        }
        // The last line ends too, before the directive after it.
        if (!macro.ends_with('\n') && !macro.ends_with('\r')) macro += kEnd;
        return macro;
    }

    const TFormSource& source_;
    const std::string& pictureFolder_;
    const std::string& pictureStem_;
    TFormMacro macro_;
    // One entry for each object with lines held back, in the order the walk met them; the pointers
    // lead into source_.Form.
    std::vector<std::pair<const TFormObject*, std::vector<std::string>>> references_;
};

}  // namespace

// The module must have a form, as it is dereferenced unchecked. Source and header may be missing;
// each then gives an empty text and so an empty template.
TFormSource FormSourceOf(const ide::TModule& module) {
    TFormSource source;
    source.Form = ide::FormObjectOf(*module.Form);
    source.Ancestor = module.Form->Ancestor;
    source.UnitName = module.Ident;
    source.UnitText = module.Source ? module.Source->Text() : std::string();
    source.HeaderText = module.Header ? module.Header->Text() : std::string();
    // Only the file's name is kept, so the macro's opening comment shows no folder.
    source.Origin = std::filesystem::path(module.FormFileName).filename().string();
    return source;
}

TFormMacro MakeFormMacro(const TFormSource& source, const std::string& pictureFolder,
                         const std::string& pictureStem) {
    return TWriter(source, pictureFolder, pictureStem).Write();
}

}  // namespace host
