#include "platform/ide/project_source.h"

#include <algorithm>
#include <vector>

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
        if (cr < start) cr = source.find('\r', start);
        if (lf < start) lf = source.find('\n', start);
        const std::size_t at = std::min(cr, lf);
        if (at == std::string_view::npos) {
            lines.push_back({start, source.size(), source.substr(start)});
            break;
        }
        const std::size_t end = at + (at == cr && lf == at + 1 ? 2 : 1);
        lines.push_back({start, end, source.substr(start, at - start)});
        start = end;
    }
    return lines;
}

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

struct TInsertion {
    std::size_t At;
    std::string Text;
};

}  // namespace

std::string AddUnitLines(std::string_view source, const TUnitLines& unit) {
    const std::vector<TLine> lines = SplitLines(source);
    const std::string_view lineEnd = LineEndOf(source);
    std::vector<TInsertion> insertions;

    std::size_t useAnchor = lines.size();
    bool afterUseLine = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (IsUseLine(lines[i].Text)) {
            useAnchor = i;
            afterUseLine = true;
        } else if (!afterUseLine && classlib::Trim(lines[i].Text).starts_with("#pragma hdrstop")) {
            useAnchor = i;
        }
    }
    if (useAnchor < lines.size()) {
        std::string use = unit.FormIdent.empty()
                              ? "USEUNIT(" + Quoted(unit.UnitFile) + ");"
                              : "USEFORM(" + Quoted(unit.UnitFile) + ", " + unit.FormIdent + ");";
        std::string text;
        // A last line without its line end gets one before the new line follows it.
        if (lines[useAnchor].End == lines[useAnchor].Start + lines[useAnchor].Text.size()) {
            text += lineEnd;
        }
        text += std::string(Indentation(lines[useAnchor].Text)) + use + std::string(lineEnd);
        insertions.push_back({lines[useAnchor].End, std::move(text)});
    }

    if (!unit.FormIdent.empty()) {
        // Found in the whole text at once, then taken back to the line they stand on.
        std::size_t at = source.find("Application->Run();");
        if (unit.MainForm) at = std::min(at, source.find("Application->CreateForm("));
        if (at != std::string_view::npos) {
            const TLine& anchor = *(std::upper_bound(lines.begin(), lines.end(), at,
                                                     [](std::size_t offset, const TLine& line) {
                                                         return offset < line.Start;
                                                     }) -
                                    1);
            insertions.push_back({anchor.Start, std::string(Indentation(anchor.Text)) +
                                                    "Application->CreateForm(__classid(T" +
                                                    unit.FormIdent + "), &" + unit.FormIdent +
                                                    ");" + std::string(lineEnd)});
        }
    }

    std::string result;
    result.reserve(source.size() + 128);
    std::size_t done = 0;
    std::stable_sort(insertions.begin(), insertions.end(),
                     [](const TInsertion& a, const TInsertion& b) { return a.At < b.At; });
    for (const TInsertion& insertion : insertions) {
        result.append(source.substr(done, insertion.At - done));
        result += insertion.Text;
        done = insertion.At;
    }
    result.append(source.substr(done));
    return result;
}

}  // namespace ide
