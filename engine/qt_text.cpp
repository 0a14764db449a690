/*
 * Converts 8-bit text to QString and back, taking bytes as Latin-1 when they do not decode as
 * UTF-8. A caller that wants the original encoding back asks EncodingOf before editing and passes
 * the answer to EncodeText.
 */
#include "engine/qt_text.h"

#include <QStringDecoder>
#include <algorithm>

TTextEncoding EncodingOf(std::string_view bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding happens only on conversion to QString, so this unused value is needed before
    // hasError can tell anything.
    const QString ignored = decoder(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return decoder.hasError() ? TTextEncoding::Latin1 : TTextEncoding::Utf8;
}

QString DecodeText(std::string_view bytes) {
    const QByteArrayView view(bytes.data(), qsizetype(bytes.size()));
    return EncodingOf(bytes) == TTextEncoding::Utf8 ? QString::fromUtf8(view)
                                                    : QString::fromLatin1(view);
}

std::string EncodeText(const QString& text, TTextEncoding encoding) {
    const bool latin1 =
        encoding == TTextEncoding::Latin1 &&
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 256; });
    const QByteArray bytes = latin1 ? text.toLatin1() : text.toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}
