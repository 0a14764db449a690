#include "platform/qttext/qt_text.h"

#include <QStringDecoder>
#include <algorithm>

namespace {

constexpr char16_t kFirstStandIn = 0xDC80;  // stands for the byte 0x80
constexpr char16_t kLastStandIn = 0xDCFF;   // for 0xFF

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the UTF-8 character that begins at bytes[at], or 0 when none does there. Only
// the shortest forms of the characters up to U+10FFFF count, without the surrogates.
std::size_t CharacterLength(std::string_view bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
    const std::size_t left = bytes.size() - at;
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;  // the range of the second byte
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (left < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!IsContinuation(byte(i))) return 0;
    return length;
}

QString DecodeUtf8(std::string_view bytes) {
    // A byte-order mark at the start stays in the text, so that saving writes it back.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                    QStringConverter::Flag::ConvertInitialBom);
    const auto decode = [&](std::size_t from, std::size_t to) {
        return utf8.decode(QByteArrayView(bytes.data() + from, static_cast<qsizetype>(to - from)));
    };
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    std::size_t run = 0;  // where the UTF-8 not yet appended begins
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = CharacterLength(bytes, at);
        if (length > 0) {
            at += length;
            continue;
        }
        text += decode(run, at);
        text += QChar(kFirstStandIn + (static_cast<unsigned char>(bytes[at]) - 0x80));
        run = ++at;
    }
    text += decode(run, bytes.size());
    return text;
}

// A low surrogate of the stand-ins' range that does not end a pair.
bool IsStandIn(QStringView text, qsizetype at) {
    const char16_t c = text[at].unicode();
    return c >= kFirstStandIn && c <= kLastStandIn && (at == 0 || !text[at - 1].isHighSurrogate());
}

}  // namespace

std::string EncodeUtf8(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    const QStringView view(text);
    qsizetype run = 0;  // where the text not yet encoded begins
    const auto encodeRun = [&](qsizetype end) {
        const QByteArray utf8 = view.mid(run, end - run).toUtf8();
        bytes.append(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    };
    for (qsizetype at = 0; at < view.size(); ++at) {
        if (!IsStandIn(view, at)) continue;
        encodeRun(at);
        bytes += static_cast<char>(0x80 + (view[at].unicode() - kFirstStandIn));
        run = at + 1;
    }
    encodeRun(view.size());
    return bytes;
}

TTextEncoding EncodingOf(std::string_view bytes) {
    bool strayByte = false;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = CharacterLength(bytes, at);
        if (length > 1) return TTextEncoding::Utf8;
        strayByte = strayByte || length == 0;
        ++at;
    }
    return strayByte ? TTextEncoding::Latin1 : TTextEncoding::Utf8;
}

QString DecodeText(std::string_view bytes, TTextEncoding encoding) {
    if (encoding == TTextEncoding::Latin1)
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return DecodeUtf8(bytes);
}

QString DecodeText(std::string_view bytes) {
    return DecodeText(bytes, EncodingOf(bytes));
}

bool CanEncode(const QString& text, TTextEncoding encoding) {
    return encoding == TTextEncoding::Utf8 ||
           std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

std::string EncodeText(const QString& text, TTextEncoding encoding) {
    if (encoding == TTextEncoding::Latin1 && CanEncode(text, encoding)) {
        const QByteArray latin1 = text.toLatin1();
        return std::string(latin1.constData(), static_cast<std::size_t>(latin1.size()));
    }
    return EncodeUtf8(text);
}
