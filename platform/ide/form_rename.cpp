#include "platform/ide/form_rename.h"

#include <algorithm>
#include <string>

namespace ide {

namespace {

bool IsIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsIdentPart(char c) {
    return IsIdentStart(c) || (c >= '0' && c <= '9');
}

// The offset just after the quoted text that opens at `at`, escapes included; an unclosed
// quote ends with its line, as a compiler reads it.
std::size_t AfterQuoted(std::string_view code, std::size_t at) {
    const char quote = code[at];
    for (std::size_t i = at + 1; i < code.size(); ++i) {
        if (code[i] == '\\') {
            ++i;
        } else if (code[i] == quote || code[i] == '\n' || code[i] == '\r') {
            return code[i] == quote ? i + 1 : i;
        }
    }
    return code.size();
}

std::size_t AfterComment(std::string_view code, std::size_t at) {
    if (code[at + 1] == '/') return std::min(code.find_first_of("\r\n", at), code.size());
    const std::size_t end = code.find("*/", at + 2);
    return end == std::string_view::npos ? code.size() : end + 2;
}

// Hands each piece of code to take, in order, with whether it is an identifier: quoted texts,
// comments and numbers (a number's suffix, as in 1Form1, is part of the number) are pieces that
// are none.
template <class TTake>
void ForEachPiece(std::string_view code, TTake take) {
    std::size_t i = 0;
    while (i < code.size()) {
        const char c = code[i];
        std::size_t end = i + 1;
        bool identifier = false;
        if (c == '"' || c == '\'') {
            end = AfterQuoted(code, i);
        } else if (c == '/' && i + 1 < code.size() && (code[i + 1] == '/' || code[i + 1] == '*')) {
            end = AfterComment(code, i);
        } else if (IsIdentStart(c) || (c >= '0' && c <= '9')) {
            identifier = IsIdentStart(c);
            while (end < code.size() && IsIdentPart(code[end])) ++end;
        }
        take(identifier, code.substr(i, end - i));
        i = end;
    }
}

// Hands each line of source to take, its line end included, with whether it is one of the
// lines the IDE keeps for its units, which a form's rename changes.
template <class TTake>
void ForEachLine(std::string_view source, TTake take) {
    for (std::size_t start = 0; start < source.size();) {
        const std::size_t lineEnd = std::min(source.find_first_of("\r\n", start), source.size());
        std::size_t next = lineEnd == source.size() ? lineEnd : lineEnd + 1;
        if (next < source.size() && source[lineEnd] == '\r' && source[next] == '\n') ++next;
        const std::string_view line = source.substr(start, next - start);
        take(line.find("USEFORM(") != std::string_view::npos ||
                 line.find("Application->CreateForm(") != std::string_view::npos,
             line);
        start = next;
    }
}

}  // namespace

std::string RenameFormInCode(std::string_view code, const TFormNames& old,
                             const TFormNames& renamed) {
    std::string result;
    result.reserve(code.size() + 64);
    ForEachPiece(code, [&](bool identifier, std::string_view piece) {
        if (identifier && piece == old.Form) {
            result += renamed.Form;
        } else if (identifier && piece == old.Class) {
            result += renamed.Class;
        } else {
            result += piece;
        }
    });
    return result;
}

namespace {

// The form a unit's line is for: the last identifier of USEFORM("Unit1.cpp", Form1); and of
// Application->CreateForm(__classid(TForm1), &Form1); alike.
std::string_view FormOfUnitLine(std::string_view line) {
    std::string_view form;
    ForEachPiece(line, [&form](bool identifier, std::string_view piece) {
        if (identifier) form = piece;
    });
    return form;
}

}  // namespace

std::string RenameFormInProjectSource(std::string_view source, const TFormNames& old,
                                      const TFormNames& renamed) {
    std::string result;
    result.reserve(source.size() + 64);
    ForEachLine(source, [&](bool unitLine, std::string_view line) {
        // Another form's lines stay as they are, even where they name a class that is spelt as
        // the renamed form is: form TFoo's rename leaves form Foo of class TFoo alone.
        if (unitLine && FormOfUnitLine(line) == old.Form) {
            result += RenameFormInCode(line, old, renamed);
        } else {
            result += line;
        }
    });
    return result;
}

std::unordered_set<std::string> FormsOfUnitLines(std::string_view source) {
    std::unordered_set<std::string> forms;
    ForEachLine(source, [&forms](bool unitLine, std::string_view line) {
        if (unitLine) forms.emplace(FormOfUnitLine(line));
    });
    return forms;
}

}  // namespace ide
