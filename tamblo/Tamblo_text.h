// How a pane's text and a file's bytes map onto each other. Files are bytes: a pane shows them
// as platform/qttext reads them, UTF-8 with every other byte kept as it was, or Latin-1 for an
// 8-bit file, and saving writes the same encoding and the same line ends back, so that a file
// loaded and saved unchanged keeps every byte.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "platform/qttext/qt_text.h"

// The text of bytes in encoding as a pane shows it: lines split at CR LF, CR, LF or a paragraph
// separator and joined by "\n".
QString PaneTextOf(std::string_view bytes, TTextEncoding encoding);

// Every line of text as UTF-8, followed by CR LF, as the preprocessor reads a pane. Both panes
// go to the preview in the one encoding that holds every character, whatever their files use, so
// that a key's value and the macro around it come out as one readable text; the bytes that are
// not UTF-8 go as they are in the file.
std::string PaneTextForExpansion(const QString& text);

// The file behind one pane: the encoding and line end it was read with, and what was last
// loaded or saved, so that a pane can tell whether it differs from its file.
class TPaneFile {
  public:
    // An empty pane with no file yet: UTF-8 and CR LF line ends.
    TPaneFile() = default;

    // Takes bytes read from the pane's file and returns the text to show.
    QString Load(std::string bytes);
    // Whether saving text keeps the file's encoding: it is unchanged, or the encoding holds it.
    bool Holds(const QString& text) const;
    // The bytes that saving text writes. Unchanged text gives back exactly the bytes last loaded
    // or saved; other text is written in the file's encoding, in UTF-8 where that does not hold
    // it, every line followed by the file's line end.
    std::string Encode(const QString& text) const;
    // Records that bytes, encoded from text, are now the file's contents, and so their encoding.
    void Saved(const QString& text, std::string bytes);
    // Back to an empty pane with no file.
    void Clear() { *this = TPaneFile(); }

    bool Differs(const QString& text) const { return text != text_; }
    TTextEncoding Encoding() const { return encoding_; }

  private:
    TTextEncoding encoding_ = TTextEncoding::Utf8;
    std::string lineEnd_ = "\r\n";
    QString text_;
    std::string bytes_;
};

// The number of lines of text as the editor counts them: a final line end opens no line, and an
// empty text has none.
int PaneLineCount(const QString& text);
