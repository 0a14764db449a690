// Forms as text: the readable form-file syntax that tools of this kind read and write.
//
//   object Form1: TForm1
//     Caption = 'It''s here'#13#10'too'
//     Font.Style = [fsBold, fsItalic]
//     object Button1: TButton
//       Left = 8
//       Lines.Strings = (
//         'one'
//         'two')
//       Picture.Data = {
//         0A54506963747572650000}
//     end
//   end
//
// Files are bytes: strings hold 8-bit text as it stands, and what is written reads back equal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ide {

struct TFormValue {
    enum class TKind {
        Integer,     // Integer
        Float,       // Text: the number as written, so that it reads back exactly
        String,      // Text: the bytes of the string
        Identifier,  // Text: a bare word such as True, alClient or clRed
        Set,         // Items: the element names, [] when empty
        StringList,  // Items: the strings, one per item
        Binary,      // Text: the bytes
    };
    TKind Kind = TKind::Integer;
    std::int64_t Integer = 0;
    std::string Text;
    std::vector<std::string> Items;

    static TFormValue OfInteger(std::int64_t value) { return {TKind::Integer, value, {}, {}}; }
    static TFormValue OfFloat(std::string asWritten) {
        return {TKind::Float, 0, std::move(asWritten), {}};
    }
    static TFormValue OfString(std::string text) { return {TKind::String, 0, std::move(text), {}}; }
    static TFormValue OfIdentifier(std::string name) {
        return {TKind::Identifier, 0, std::move(name), {}};
    }
    static TFormValue OfSet(std::vector<std::string> elements) {
        return {TKind::Set, 0, {}, std::move(elements)};
    }
    static TFormValue OfStringList(std::vector<std::string> lines) {
        return {TKind::StringList, 0, {}, std::move(lines)};
    }
    static TFormValue OfBinary(std::string bytes) {
        return {TKind::Binary, 0, std::move(bytes), {}};
    }

    bool operator==(const TFormValue&) const = default;
};

struct TFormProperty {
    std::string Name;  // dotted for a sub-property: Font.Name
    TFormValue Value;
    bool operator==(const TFormProperty&) const = default;
};

struct TFormObject {
    std::string Name;
    std::string ClassName;
    std::vector<TFormProperty> Properties;  // in the order they are written
    std::vector<TFormObject> Children;      // the objects it holds, in the order they are written
    bool operator==(const TFormObject&) const = default;
};

// The deepest nesting of objects that form text holds, the root being the first level. The tree's
// own copy, comparison and destruction recurse, so the bound keeps a crafted file from
// exhausting the stack there; forms that people design nest far less.
inline constexpr std::size_t kFormTextMaxDepth = 1000;

// Whether text stands as a name in form text: a letter or "_" first, then letters, digits and
// "_", and none of the words of the structure (object, inherited, inline and end, in any letter
// case), so that a name is never read as structure.
bool IsFormName(std::string_view text);
bool IsFormKeyword(std::string_view text);

// The object as form-file text, two spaces of indentation per level, every line ended by CR LF.
// Raises classlib::EWriteError, naming the object, for what the text could not hold so that it
// reads back equal: a name, identifier or set element that is not one (the words end, object,
// inherited and inline are kept for the structure), a float not written as a number with a point
// or an exponent, or nesting deeper than kFormTextMaxDepth.
std::string WriteFormText(const TFormObject& root);

// Reads form-file text (CR LF, LF or CR line ends). Raises classlib::EParserError with a message
// that names the line and what was expected, for anything it cannot read whole.
TFormObject ReadFormText(std::string_view text);

}  // namespace ide
