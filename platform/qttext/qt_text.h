// The system's 8-bit texts in Qt strings, and back, without losing a byte.
//
// Bytes are read as UTF-8 wherever they form UTF-8. Each byte that does not is kept in the text
// as a lone low surrogate, U+DC80 to U+DCFF for the bytes 0x80 to 0xFF, which no UTF-8 can give
// and which the panes show as the replacement character; encoding turns it back into its byte.
// A text whose bytes are not all UTF-8 and that holds no character written in more than one byte
// of UTF-8 is 8-bit text, read as Latin-1.
#pragma once

#include <QString>
#include <string>
#include <string_view>

enum class TTextEncoding { Utf8, Latin1 };

// Latin-1 for 8-bit text as above, UTF-8 for everything else.
TTextEncoding EncodingOf(std::string_view bytes);

// bytes as text in encoding; in EncodingOf(bytes) when none is given.
QString DecodeText(std::string_view bytes, TTextEncoding encoding);
QString DecodeText(std::string_view bytes);

// Whether encoding holds every character of text: UTF-8 does, Latin-1 up to U+00FF.
bool CanEncode(const QString& text, TTextEncoding encoding);

// text as bytes in encoding, or in UTF-8 where encoding cannot hold it. The characters that
// stand for bytes that are not UTF-8 give back their bytes.
std::string EncodeText(const QString& text, TTextEncoding encoding);
// text as UTF-8, the stand-ins giving back their bytes: for names and texts the model keeps
// in UTF-8.
std::string EncodeUtf8(const QString& text);
