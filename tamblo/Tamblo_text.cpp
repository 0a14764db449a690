#include "tamblo/Tamblo_text.h"

namespace {

// Every line end as one "\n", the way a pane holds its lines.
std::string JoinLinesByLf(std::string_view bytes) {
    std::string joined;
    joined.reserve(bytes.size());
    std::size_t from = 0;
    for (std::size_t cr = bytes.find('\r'); cr != std::string_view::npos;
         cr = bytes.find('\r', from)) {
        joined.append(bytes.substr(from, cr - from)).push_back('\n');
        from = cr + 1;
        if (from < bytes.size() && bytes[from] == '\n') ++from;
    }
    joined.append(bytes.substr(from));
    return joined;
}

// The first line end of bytes, or CR LF when there is none.
std::string FirstLineEnd(std::string_view bytes) {
    const std::size_t at = bytes.find_first_of("\r\n");
    if (at == std::string_view::npos || bytes.substr(at, 2) == "\r\n") return "\r\n";
    return std::string(1, bytes[at]);
}

std::string ReplaceLf(std::string_view text, std::string_view lineEnd) {
    if (lineEnd == "\n") return std::string(text);
    std::string replaced;
    replaced.reserve(text.size() + text.size() / 16);
    std::size_t from = 0;
    for (std::size_t lf = text.find('\n'); lf != std::string_view::npos;
         lf = text.find('\n', from)) {
        replaced.append(text.substr(from, lf - from)).append(lineEnd);
        from = lf + 1;
    }
    replaced.append(text.substr(from));
    return replaced;
}

// Every line of text followed by lineEnd, the last one too: a pane's last line has no line end
// of its own unless an empty line follows it.
std::string EndEveryLine(const QString& text, TTextEncoding encoding, std::string_view lineEnd) {
    std::string bytes = ReplaceLf(EncodeText(text, encoding), lineEnd);
    if (!text.isEmpty() && !text.endsWith(u'\n')) bytes += lineEnd;
    return bytes;
}

}  // namespace

QString PaneTextOf(std::string_view bytes, TTextEncoding encoding) {
    QString text = DecodeText(JoinLinesByLf(bytes), encoding);
    // A pane breaks its lines at a paragraph separator and gives it back as a line break; the
    // text read says so already, so that an unchanged pane still matches its file.
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

std::string PaneTextForExpansion(const QString& text) {
    return EndEveryLine(text, TTextEncoding::Utf8, "\r\n");
}

QString TPaneFile::Load(std::string bytes) {
    encoding_ = EncodingOf(bytes);
    text_ = PaneTextOf(bytes, encoding_);
    lineEnd_ = FirstLineEnd(bytes);
    bytes_ = std::move(bytes);
    return text_;
}

bool TPaneFile::Holds(const QString& text) const {
    return text == text_ || CanEncode(text, encoding_);
}

std::string TPaneFile::Encode(const QString& text) const {
    if (text == text_) return bytes_;
    return EndEveryLine(text, encoding_, lineEnd_);
}

void TPaneFile::Saved(const QString& text, std::string bytes) {
    if (!Holds(text)) encoding_ = TTextEncoding::Utf8;
    text_ = text;
    bytes_ = std::move(bytes);
}

int PaneLineCount(const QString& text) {
    if (text.isEmpty()) return 0;
    const int breaks = int(text.count(u'\n'));
    return text.endsWith(u'\n') ? breaks : breaks + 1;
}
