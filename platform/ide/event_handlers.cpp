/*
 * Adds an empty event handler to a module's source and its declaration to the published section of
 * the header. The source is handled first and the header after it, each with its own search for
 * existing text, so a second call with the same names adds nothing, and a handler already in the
 * source can still gain its declaration. New lines take the line end that the text they join
 * already uses.
 */
#include "platform/ide/event_handlers.h"

#include <algorithm>

namespace ide {

namespace {

// The first line end found decides for the whole text; a text with none gets CR LF.
std::string_view LineEndOf(std::string_view text) {
    const std::size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos) return "\r\n";
    if (text[end] == '\n') return "\n";
    return end + 1 < text.size() && text[end + 1] == '\n' ? "\r\n" : "\r";
}

}  // namespace

void AddEventHandler(TModule& module, std::string_view formIdent, std::string_view handler) {
    const std::string signature = "(TObject *Sender)";
    // The closing parenthesis is part of the search, so Button1Click is not taken as present
    // because Button1ClickEx is.
    const std::string qualified = "T" + std::string(formIdent) + "::" + std::string(handler) + "(";
    TEditBuffer& source = *module.Source;
    if (source.Text().find(qualified) == std::string::npos) {
        const std::string_view end = LineEndOf(source.Text());
        std::string text = source.Text();
        if (!text.empty() && !text.ends_with('\n') && !text.ends_with('\r')) text += end;
        text += "//---------------------------------------------------------------------------";
        text += end;
        text += "void __fastcall " + qualified.substr(0, qualified.size() - 1) + signature;
        text += std::string(end) + "{" + std::string(end) + "}" + std::string(end);
        source.SetText(std::move(text));
    }
    if (!module.Header) return;
    TEditBuffer& header = *module.Header;
    const std::string declaration = "void __fastcall " + std::string(handler) + "(";
    if (header.Text().find(declaration) != std::string::npos) return;
    // The published section is the IDE's to keep: a handler goes at its end, after those
    // before it. A header without one is left alone.
    const std::string& old = header.Text();
    const std::size_t published = old.find("__published:");
    if (published == std::string::npos) return;
    std::size_t at = old.find_first_of("\r\n", published);
    while (at != std::string::npos && at < old.size()) {
        at += old.compare(at, 2, "\r\n") == 0 ? 2u : 1u;  // to the start of the next line
        const std::size_t next = std::min(old.find_first_of("\r\n", at), old.size());
        std::string_view line = std::string_view(old).substr(at, next - at);
        // A line of blanks only has no first non-blank, so the clamp strips it whole and it counts
        // as empty, which ends the walk.
        line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
        // The next section's label or the class's end closes the published section.
        if (line.empty() || line.ends_with(':') || line.starts_with('}')) break;
        at = next;
    }
    // Running off the end of the header means no closing line was found, so nothing is inserted.
    if (at == std::string::npos || at >= old.size()) return;
    const std::string_view end = LineEndOf(old);
    std::string text = old;
    text.insert(at, "    " + declaration.substr(0, declaration.size() - 1) + signature + ";" +
                        std::string(end));
    header.SetText(std::move(text));
}

}  // namespace ide
