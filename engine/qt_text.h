// The system's 8-bit texts in Qt widgets: shown as UTF-8 where they are UTF-8 and as Latin-1
// where they are not, and written back in the encoding they came in.
#pragma once

#include <QString>
#include <string>
#include <string_view>

enum class TTextEncoding { Utf8, Latin1 };

TTextEncoding EncodingOf(std::string_view bytes);
QString DecodeText(std::string_view bytes);
// Latin-1 only when asked for and every character fits it; otherwise UTF-8.
std::string EncodeText(const QString& text, TTextEncoding encoding);
