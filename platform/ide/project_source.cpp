/*
 * Edits and reads the unit and form creation lines of a project source as plain text, without
 * parsing C++. The source is split into lines that keep their offsets; adding finds anchor lines
 * among them, gathers the new text and inserts it in one pass, while removing copies the lines
 * that stay. Text outside the affected lines keeps its bytes, mixed line ends included. The lines
 * are views into the caller's source, which must outlive them.
 */
#include "platform/ide/project_source.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "platform/classlib/sysutils.h"

namespace ide {

namespace {

struct TLine {
    std::size_t Start;      // offset of the line's first character
    std::size_t End;        // offset just after its line end
    std::string_view Text;  // without the line end
};

std::vector<TLine> SplitLines(std::string_view source) {
    std::vector<TLine> lines;
    // The next CR and the next LF, each found with memchr and kept until the lines pass it.
    std::size_t cr = source.find('\r');
    std::size_t lf = source.find('\n');
    for (std::size_t start = 0; start < source.size();) {
        // Searched again only once passed. In a source without CR the position stays npos, which
        // is never below start, so the text is not scanned to its end for every line.
        if (cr < start) cr = source.find('\r', start);
        if (lf < start) lf = source.find('\n', start);
        const std::size_t at = std::min(cr, lf);
        if (at == std::string_view::npos) {
            lines.push_back({start, source.size(), source.substr(start)});
            break;
        }
        // CR directly followed by LF is one line end: in "a\r\nb" the CR is at 1 and the LF at 2,
        // so the next line starts at 3. A source that ends with a line end gives no empty line
        // after it.
        const std::size_t end = at + (at == cr && lf == at + 1 ? 2 : 1);
        lines.push_back({start, end, source.substr(start, at - start)});
        start = end;
    }
    return lines;
}

// The first line end decides for all added lines; a source without one gets CRLF.
std::string_view LineEndOf(std::string_view source) {
    const std::size_t end = source.find_first_of("\r\n");
    if (end == std::string_view::npos) return "\r\n";
    if (source[end] == '\r')
        return end + 1 < source.size() && source[end + 1] == '\n' ? "\r\n" : "\r";
    return "\n";
}

std::string_view Indentation(std::string_view line) {
    return line.substr(0, line.find_first_not_of(" \t"));
}

// USEFORM(, USEUNIT(, USERES( and the like.
bool IsUseLine(std::string_view line) {
    const std::string_view text = classlib::Trim(line);
    if (!text.starts_with("USE")) return false;
    std::size_t i = 3;
    while (i < text.size() && text[i] >= 'A' && text[i] <= 'Z') ++i;
    // At least one capital has to stand between USE and the parenthesis, so USERES( passes and
    // USE( does not.
    return i > 3 && i < text.size() && text[i] == '(';
}

std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::string UseLine(const TUnitLines& unit) {
    return unit.FormIdent.empty()
               ? "USEUNIT(" + Quoted(unit.UnitFile) + ");"
               : "USEFORM(" + Quoted(unit.UnitFile) + ", " + unit.FormIdent + ");";
}

std::string CreateFormLine(const std::string& formIdent) {
    return "Application->CreateForm(__classid(T" + formIdent + "), &" + formIdent + ");";
}

// The unit a USEFORM or USEUNIT line names, read back as UseLine wrote it.
std::optional<TUnitLines> UnitOfLine(std::string_view line) {
    std::string_view text = classlib::Trim(line);
    const bool form = text.starts_with("USEFORM(\"");
    if (!form && !text.starts_with("USEUNIT(\"")) return std::nullopt;
    // Both openings, USEFORM(" and USEUNIT(", are 9 characters long.
    text.remove_prefix(9);
    TUnitLines unit;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != '"'; ++i) {
        // Undoes Quoted: the backslash is dropped and the character behind it taken as it is, so
        // an escaped quotation mark does not end the name.
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        unit.UnitFile += text[i];
    }
    if (i == text.size()) return std::nullopt;
    // For USEFORM("Unit1.cpp", Form1); the rest is ", Form1);" with the comma at 0 and the
    // parenthesis at 7, and the text between them trims to Form1.
    if (form) {
        const std::string_view rest = text.substr(i + 1);
        const std::size_t comma = rest.find(',');
        const std::size_t close = rest.find(')');
        if (comma == std::string_view::npos || close == std::string_view::npos || close < comma)
            return std::nullopt;
        unit.FormIdent = std::string(classlib::Trim(rest.substr(comma + 1, close - comma - 1)));
        while (!unit.FormIdent.empty() && unit.FormIdent.back() == ' ') unit.FormIdent.pop_back();
    }
    return unit;
}

// Where the lines of new units go, as offsets into the source.
struct TAnchors {
    std::optional<std::size_t> Use;   // the line after which USE... lines go
    std::size_t UseEnd = 0;           // just after that line
    std::optional<std::size_t> Run;   // the line of Application->Run();
    std::optional<std::size_t> Main;  // the line a main form's creation goes before
};

TAnchors AnchorsOf(std::string_view source, const std::vector<TLine>& lines) {
    TAnchors anchors;
    bool afterUseLine = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (IsUseLine(lines[i].Text)) {
            anchors.Use = i;
            afterUseLine = true;
        } else if (!afterUseLine && classlib::Trim(lines[i].Text).starts_with("#pragma hdrstop")) {
            anchors.Use = i;
        }
    }
    if (anchors.Use) anchors.UseEnd = lines[*anchors.Use].End;
    // Found in the whole text at once, then taken back to the line they stand on.
    auto lineOf = [&lines](std::size_t offset) -> std::optional<std::size_t> {
        if (offset == std::string_view::npos) return std::nullopt;
        return static_cast<std::size_t>(
            std::upper_bound(lines.begin(), lines.end(), offset,
                             [](std::size_t at, const TLine& line) { return at < line.Start; }) -
            lines.begin() - 1);
    };
    const std::size_t run = source.find("Application->Run();");
    anchors.Run = lineOf(run);
    // The first form created becomes the application's main form, so its line goes before the
    // first CreateForm, or before Run when there is none. A search that fails gives npos, the
    // largest value, and loses to the other.
    anchors.Main = lineOf(std::min(run, source.find("Application->CreateForm(")));
    return anchors;
}

struct TInsertion {
    std::size_t At;
    std::string Text;
};

std::string WithInsertions(std::string_view source, std::vector<TInsertion> insertions) {
    // Ascending order keeps At - done from wrapping below zero, and stability keeps insertions at
    // the same offset in the order they were added.
    std::stable_sort(insertions.begin(), insertions.end(),
                     [](const TInsertion& a, const TInsertion& b) { return a.At < b.At; });
    std::size_t added = 0;
    for (const TInsertion& insertion : insertions) added += insertion.Text.size();
    std::string result;
    result.reserve(source.size() + added);
    std::size_t done = 0;
    for (const TInsertion& insertion : insertions) {
        result.append(source.substr(done, insertion.At - done));
        result += insertion.Text;
        done = insertion.At;
    }
    result.append(source.substr(done));
    return result;
}

}  // namespace

std::string AddUnitLines(std::string_view source, const std::vector<TUnitLines>& units) {
    const std::vector<TLine> lines = SplitLines(source);
    const std::string_view lineEnd = LineEndOf(source);
    const TAnchors anchors = AnchorsOf(source, lines);

    std::unordered_set<std::string> named;
    std::unordered_set<std::string> created;
    for (const TLine& line : lines) {
        // Lines already in the source are collected first, so adding the same units again changes
        // nothing where these lines are found.
        if (const auto unit = UnitOfLine(line.Text)) named.insert(unit->UnitFile);
        if (const std::string_view text = classlib::Trim(line.Text);
            text.starts_with("Application->CreateForm(")) {
            created.insert(std::string(text));
        }
    }

    std::string uses;
    std::vector<std::string> mains;  // each goes before the ones added earlier
    std::string others;
    auto indented = [&lines, lineEnd](std::size_t anchor, const std::string& text) {
        return std::string(Indentation(lines[anchor].Text)) + text + std::string(lineEnd);
    };
    for (const TUnitLines& unit : units) {
        // The insert also drops a repeat within units. The form's creation is decided separately
        // below, so a unit already named can still get a missing CreateForm line.
        if (anchors.Use && named.insert(unit.UnitFile).second) {
            uses += indented(*anchors.Use, UseLine(unit));
        }
        if (unit.FormIdent.empty()) continue;
        const std::optional<std::size_t> anchor = unit.MainForm ? anchors.Main : anchors.Run;
        std::string line = CreateFormLine(unit.FormIdent);
        // Without its anchor a creation line is left out, and the anchor is tested first so that
        // such a line is not recorded as created.
        if (!anchor || !created.insert(line).second) continue;
        (unit.MainForm ? mains.emplace_back() : others) += indented(*anchor, line);
    }

    std::vector<TInsertion> insertions;
    if (!uses.empty()) {
        const TLine& last = lines[*anchors.Use];
        // A last line without its line end gets one before the new line follows it.
        if (last.End == last.Start + last.Text.size()) uses.insert(0, lineEnd);
        insertions.push_back({anchors.UseEnd, std::move(uses)});
    }
    if (!mains.empty()) {
        std::string text;
        // Two main forms A and B, in that order, come out as B then A, so the one given last is
        // created first.
        for (auto main = mains.rbegin(); main != mains.rend(); ++main) text += *main;
        insertions.push_back({lines[*anchors.Main].Start, std::move(text)});
    }
    // Added after the main forms, which therefore come first when both go before the line of Run.
    if (!others.empty()) insertions.push_back({lines[*anchors.Run].Start, std::move(others)});
    return WithInsertions(source, std::move(insertions));
}

// Units are matched by the file name as the source spells it, not by full path. A creation line
// goes only if its trimmed text is exactly what CreateFormLine gives, and each line goes with its
// line end.
std::string RemoveUnitLines(std::string_view source, const std::vector<TUnitLines>& units) {
    std::unordered_set<std::string> files;
    std::unordered_set<std::string> creations;
    for (const TUnitLines& unit : units) {
        files.insert(unit.UnitFile);
        if (!unit.FormIdent.empty()) creations.insert(CreateFormLine(unit.FormIdent));
    }
    std::string result;
    result.reserve(source.size());
    for (const TLine& line : SplitLines(source)) {
        const auto unit = UnitOfLine(line.Text);
        if (unit && files.contains(unit->UnitFile)) continue;
        if (creations.contains(std::string(classlib::Trim(line.Text)))) continue;
        result.append(source.substr(line.Start, line.End - line.Start));
    }
    return result;
}

// Keeps the order of the source and any repeats; the caller has to deal with a file named twice.
std::vector<TUnitLines> NamedUnits(std::string_view source) {
    std::vector<TUnitLines> units;
    for (const TLine& line : SplitLines(source)) {
        if (auto unit = UnitOfLine(line.Text)) units.push_back(std::move(*unit));
    }
    return units;
}

}  // namespace ide
