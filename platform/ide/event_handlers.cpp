#include "platform/ide/event_handlers.h"

namespace ide {

namespace {

std::string_view LineEndOf(std::string_view text) {
    const std::size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos) return "\r\n";
    if (text[end] == '\n') return "\n";
    return end + 1 < text.size() && text[end + 1] == '\n' ? "\r\n" : "\r";
}

}  // namespace

void AddEventHandler(TModule& module, std::string_view formIdent, std::string_view handler) {
    const std::string signature = "(TObject *Sender)";
    const std::string qualified =
        "T" + std::string(formIdent) + "::" + std::string(handler) + "(";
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
    // The published section is the IDE's to keep; a header without one is left alone.
    const std::size_t published = header.Text().find("__published:");
    if (published == std::string::npos) return;
    const std::size_t lineEnd = header.Text().find_first_of("\r\n", published);
    if (lineEnd == std::string::npos) return;
    const std::string_view end = LineEndOf(header.Text());
    const std::size_t insertAt =
        lineEnd + (header.Text().compare(lineEnd, 2, "\r\n") == 0 ? 2 : 1);
    std::string text = header.Text();
    text.insert(insertAt, "    " + declaration.substr(0, declaration.size() - 1) + signature + ";" +
                              std::string(end));
    header.SetText(std::move(text));
}

}  // namespace ide
