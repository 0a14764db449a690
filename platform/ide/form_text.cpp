// Form text is read by a scanner that keeps all its state in one place and counts lines in one
// function, and a reader that builds the tree on an explicit stack; the writer walks the tree the
// same way, so no depth of nesting reaches the call stack. Both share the rules for names and
// numbers, so that what the writer accepts is exactly what the reader reads back.
#include "platform/ide/form_text.h"

#include <charconv>

#include "platform/classlib/exceptions.h"
#include "platform/classlib/strings.h"

namespace ide {

namespace {

// A long string is cut into pieces of this many bytes, so that no line grows without bound.
constexpr std::size_t kStringPieceBytes = 64;
// 64 hex digits a line.
constexpr std::size_t kBinaryLineBytes = 32;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsNameChar(char c) {
    return IsNameStart(c) || IsDigit(c);
}
bool IsLineEndChar(char c) {
    return c == '\r' || c == '\n';
}

// Control characters and DEL would break the line or hide in it, so they go outside the quotes.
bool NeedsCharCode(unsigned char c) {
    // Bytes from 128 up stay inside the quotes, so UTF-8 text remains readable. The parameter is
    // unsigned because a signed char would make those bytes negative and so less than 32.
    return c < 32 || c == 127;
}

// Returns -1 for anything that is not a hex digit, which ReadBinary turns into an error.
int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The length of the dotted name (Font.Name) that starts at pos, or 0.
std::size_t NameLength(std::string_view text, std::size_t pos) {
    std::size_t end = pos;
    while (end < text.size() && IsNameStart(text[end])) {
        ++end;
        while (end < text.size() && IsNameChar(text[end])) ++end;
        // A dot belongs to the name only when another name part follows it. "Font.Name" gives 9,
        // while "Font." gives 4 and leaves the dot to be scanned as a symbol.
        if (end + 1 < text.size() && text[end] == '.' && IsNameStart(text[end + 1])) {
            ++end;
        } else {
            break;
        }
    }
    return end - pos;
}

std::size_t DigitsLength(std::string_view text, std::size_t pos) {
    std::size_t end = pos;
    while (end < text.size() && IsDigit(text[end])) ++end;
    return end - pos;
}

// The length of the number that starts at pos (-12, 1.5, 1.5E10, 2e-3), or 0; isFloat tells
// whether it has a point or an exponent.
std::size_t NumberLength(std::string_view text, std::size_t pos, bool& isFloat) {
    std::size_t end = pos;
    if (end < text.size() && text[end] == '-') ++end;
    const std::size_t whole = DigitsLength(text, end);
    // A lone '-' is no number; it returns before isFloat is set, and the scanner then takes it as
    // a symbol.
    if (whole == 0) return 0;
    end += whole;
    isFloat = false;
    if (end < text.size() && text[end] == '.') {
        // A point without digits after it is left out of the number: "1." gives length 1 and stays
        // an integer.
        if (const std::size_t fraction = DigitsLength(text, end + 1)) {
            end += 1 + fraction;
            isFloat = true;
        }
    }
    if (end < text.size() && (text[end] == 'E' || text[end] == 'e')) {
        // The exponent counts only once a digit is found after the optional sign. "1.5E+"
        // therefore gives 3, with "E+" left for the next tokens.
        std::size_t sign = end + 1;
        if (sign < text.size() && (text[sign] == '+' || text[sign] == '-')) ++sign;
        if (const std::size_t exponent = DigitsLength(text, sign)) {
            end = sign + exponent;
            isFloat = true;
        }
    }
    return end - pos;
}

// The whole text must be one number with a point or an exponent. "12" is refused because the
// reader would bring it back as an integer, not as a float.
bool IsFloatText(std::string_view text) {
    bool isFloat = false;
    return !text.empty() && NumberLength(text, 0, isFloat) == text.size() && isFloat;
}

// All three words open an object when read, in any letter case. The tree does not record which one
// was used, and the writer puts "object" for each.
bool IsObjectKeyword(std::string_view name) {
    return classlib::SameText(name, "object") || classlib::SameText(name, "inherited") ||
           classlib::SameText(name, "inline");
}

bool IsEndKeyword(std::string_view name) {
    return classlib::SameText(name, "end");
}

// A property name, an identifier or a set element: dotted names allowed (Font.Name), the words
// of the structure not, so that a name left out is not read as one.
bool IsWord(std::string_view text) {
    return !text.empty() && NameLength(text, 0) == text.size() && !IsObjectKeyword(text) &&
           !IsEndKeyword(text);
}

// The number goes through unsigned char so that a byte such as 0xE9 shows as #233 and not as a
// negative value.
std::string DescribeChar(char c) {
    if (c > ' ' && c < 127) return std::string("'") + c + "'";
    return "character #" + std::to_string(static_cast<unsigned char>(c));
}

[[noreturn]] void Fail(int line, const std::string& message) {
    throw classlib::EParserError("line " + std::to_string(line) + ": " + message);
}

// ---- Reading ------------------------------------------------------------------------------

enum class TTokenKind { EndOfText, Name, Integer, Float, String, Symbol };

struct TToken {
    TTokenKind Kind = TTokenKind::EndOfText;
    // For a string the quotes and # codes are already resolved here, so an empty string has an
    // empty Text.
    std::string Text;  // the name or number as written, the string's bytes, or the symbol
    int Line = 1;

    // The kind is tested first because a string token may hold the same character: '+' in quotes
    // must not pass for the joining plus sign.
    bool IsSymbol(char c) const { return Kind == TTokenKind::Symbol && Text[0] == c; }
    // The scanner gives structure words the kind Name as well, so this test is what keeps "end"
    // from being taken as a value or a set element.
    bool IsName() const { return Kind == TTokenKind::Name && IsWord(Text); }
    bool IsObjectName() const { return Kind == TTokenKind::Name && ide::IsFormName(Text); }
};

// A string is named without its contents, which may be long or hold control characters that would
// garble the message.
std::string Describe(const TToken& token) {
    switch (token.Kind) {
        case TTokenKind::EndOfText:
            return "the end of the text";
        case TTokenKind::String:
            return "a string";
        case TTokenKind::Symbol:
            return DescribeChar(token.Text[0]);
        default:
            return "'" + token.Text + "'";
    }
}

// Cuts the text into tokens on demand, keeping no token back, so the reader can switch to
// ReadBinary right after a '{'. It holds only a view: the text must outlive the scanner.
class TScanner {
  public:
    explicit TScanner(std::string_view text) : text_(text) {}

    TToken Next() {
        SkipSpace();
        // The line is taken after the blanks are skipped, so a token carries the line it starts on
        // and not the line where the previous one ended.
        TToken token{TTokenKind::EndOfText, {}, line_};
        // At the end of the text nothing moves, so further calls keep giving EndOfText.
        if (pos_ == text_.size()) return token;
        bool isFloat = false;
        if (const std::size_t length = NameLength(text_, pos_)) {
            token.Kind = TTokenKind::Name;
            token.Text = TakeText(length);
        } else if (const std::size_t number = NumberLength(text_, pos_, isFloat)) {
            token.Kind = isFloat ? TTokenKind::Float : TTokenKind::Integer;
            token.Text = TakeText(number);
        } else if (text_[pos_] == '\'' || text_[pos_] == '#') {
            token.Kind = TTokenKind::String;
            token.Text = ReadString();
        } else {
            // Any byte that starts nothing else becomes a one-byte symbol. The scanner thus moves
            // forward on unexpected input, and it is the reader that rejects it, with the line
            // number.
            token.Kind = TTokenKind::Symbol;
            token.Text = TakeText(1);
        }
        return token;
    }

    // The scanner's whole state is a position and a line, so a copy looks ahead.
    TToken Peek() const { return TScanner(*this).Next(); }

    // The hex digits after a '{', up to and with the closing '}', as bytes.
    std::string ReadBinary(const std::string& property, int openLine) {
        // This works on characters because tokens would split hex data wrongly: 0A1F would scan as
        // the number 0 and the name A1F. Blanks and line ends may stand anywhere, even between the
        // two digits of a byte.
        std::string bytes;
        std::size_t digits = 0;
        int high = 0;
        for (;;) {
            SkipSpace();
            if (pos_ == text_.size()) {
                Fail(line_, "expected '}' to close the binary data of " + property + " (line " +
                                std::to_string(openLine) + "), found the end of the text");
            }
            const char c = text_[pos_];
            if (c == '}') break;
            const int value = HexValue(c);
            if (value < 0) {
                Fail(line_, "expected a hex digit or '}' in the binary data of " + property +
                                ", found " + DescribeChar(c));
            }
            ++pos_;
            // Digits pair up by their running count: for "4F" the first sets high to 4 and the
            // second gives 4 * 16 + 15 = 79.
            if (digits++ % 2 == 0) {
                high = value;
            } else {
                bytes += static_cast<char>(high * 16 + value);
            }
        }
        ++pos_;
        // An odd count can only be known at the closing brace, but the error names the line of the
        // opening one, where the data begins.
        if (digits % 2 != 0) {
            Fail(openLine, "expected an even number of hex digits in the binary data of " +
                               property + ", found " + std::to_string(digits));
        }
        return bytes;
    }

  private:
    std::string TakeText(std::size_t length) {
        std::string text(text_.substr(pos_, length));
        pos_ += length;
        return text;
    }

    // CR LF, LF and CR each end one line; this is the one place that knows it.
    bool SkipLineEnd() {
        if (pos_ == text_.size() || !IsLineEndChar(text_[pos_])) return false;
        // Stepping over the CR here and the LF below makes the pair count as one line, which keeps
        // the numbers in error messages right.
        if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
        ++line_;
        return true;
    }

    // Only spaces, tabs and line ends are skipped; another control character goes on to Next as a
    // symbol.
    void SkipSpace() {
        for (;;) {
            if (SkipLineEnd()) continue;
            if (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) {
                ++pos_;
                continue;
            }
            return;
        }
    }

    // Quoted runs and #nn codes joined with nothing between them make one string.
    std::string ReadString() {
        // 'ab'#13#10'cd' becomes six bytes. A blank ends the string, so 'a' 'b' is two strings,
        // which is how the lines of a list are told apart.
        std::string bytes;
        while (pos_ < text_.size()) {
            if (text_[pos_] == '\'') {
                ReadQuotedRun(bytes);
            } else if (text_[pos_] == '#') {
                bytes += ReadCharCode();
            } else {
                break;
            }
        }
        return bytes;
    }

    void ReadQuotedRun(std::string& bytes) {
        ++pos_;
        for (;;) {
            const std::size_t stop = text_.find_first_of("'\r\n", pos_);
            // A quoted run must close on its own line. Stopping at the line end reports a
            // forgotten quote where it happened and not at some later quote.
            if (stop == std::string_view::npos || text_[stop] != '\'') {
                Fail(line_,
                     std::string("expected a closing ' for the string, found the end of the ") +
                         (stop == std::string_view::npos ? "text" : "line"));
            }
            bytes.append(text_.substr(pos_, stop - pos_));
            pos_ = stop + 1;
            // A quote right after the closing one stands for a quote in the string, and the run
            // goes on. For 'it''s' the loop takes "it", adds one quote, then takes "s" and
            // returns.
            if (pos_ == text_.size() || text_[pos_] != '\'') return;
            bytes += '\'';
            ++pos_;
        }
    }

    char ReadCharCode() {
        ++pos_;
        // All digits that follow belong to the code, so a character 13 followed by the text 1 has
        // to be written #13'1'; #131 is one character.
        const std::size_t length = DigitsLength(text_, pos_);
        if (length == 0) {
            Fail(line_, "expected a character number after #, found " +
                            (pos_ == text_.size() ? std::string("the end of the text")
                                                  : DescribeChar(text_[pos_])));
        }
        const std::string_view digits = text_.substr(pos_, length);
        pos_ += length;
        unsigned value = 0;
        for (char digit : digits) {
            value = value * 10 + static_cast<unsigned>(digit - '0');
            // Testing after each digit keeps value at 2559 or less, so a long row of digits fails
            // here before it could overflow.
            if (value > 255) {
                Fail(line_,
                     "expected a character number from 0 to 255, found #" + std::string(digits));
            }
        }
        return static_cast<char>(value);
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

// Turns the tokens into a tree. An object lives in its stack entry while it is open and moves into
// its parent at its 'end', so children keep the order in which the text lists them. The first
// error throws, and the partial tree is dropped.
class TFormReader {
  public:
    explicit TFormReader(std::string_view text) : scanner_(text) {}

    TFormObject Read() {
        const TToken first = scanner_.Next();
        if (first.Kind != TTokenKind::Name || !IsObjectKeyword(first.Text)) {
            Fail(first.Line, "expected 'object', found " + Describe(first));
        }
        std::vector<TOpenObject> open;
        // The first head is read before the loop, so the stack is empty again only when the
        // outermost object has met its 'end'.
        open.push_back(ReadObjectHead(first));
        TFormObject root;
        while (!open.empty()) {
            TToken token = scanner_.Next();
            if (token.Kind == TTokenKind::Name && IsEndKeyword(token.Text)) {
                // The object is moved out before its entry is popped, since popping destroys the
                // entry and then makes the parent the last one.
                TFormObject done = std::move(open.back().Object);
                open.pop_back();
                if (open.empty()) {
                    root = std::move(done);
                } else {
                    open.back().Object.Children.push_back(std::move(done));
                }
            } else if (token.Kind == TTokenKind::Name && IsObjectKeyword(token.Text)) {
                // The outermost object counts as the first level, so kFormTextMaxDepth objects may
                // be open at once and one more is refused.
                if (open.size() == kFormTextMaxDepth) {
                    Fail(token.Line, "expected 'end' of " + open.back().Where() +
                                         ", found objects nested more than " +
                                         std::to_string(kFormTextMaxDepth) + " deep");
                }
                open.push_back(ReadObjectHead(token));
            } else if (token.Kind == TTokenKind::Name) {
                // Properties and nested objects may come in any order; a property belongs to the
                // innermost object still open, even after a child has closed.
                ReadPropertyAfterName(std::move(token), open.back().Object);
            } else {
                Fail(token.Line, (token.Kind == TTokenKind::EndOfText
                                      ? "expected 'end' of "
                                      : "expected a property, 'object' or 'end' in ") +
                                     open.back().Where() + ", found " + Describe(token));
            }
        }
        // Blanks and line ends may follow the last 'end', but a second object may not.
        const TToken after = scanner_.Next();
        if (after.Kind != TTokenKind::EndOfText) {
            Fail(after.Line,
                 "expected the end of the text after the last 'end', found " + Describe(after));
        }
        return root;
    }

  private:
    struct TOpenObject {
        TFormObject Object;
        // The line of the opening keyword, so that a missing 'end' can be traced to the object
        // that lacks it.
        int Line = 0;

        std::string Where() const {
            return "object " + Object.Name + " (line " + std::to_string(Line) + ")";
        }
    };

    // Reads the three tokens after the keyword, as in "object Button1: TButton". It does not touch
    // the stack; Read pushes the result. Dotted names and structure words are refused for both the
    // name and the class.
    TOpenObject ReadObjectHead(const TToken& keyword) {
        TOpenObject open;
        open.Line = keyword.Line;
        const TToken name = scanner_.Next();
        if (!name.IsObjectName()) {
            Fail(name.Line,
                 "expected an object name after '" + keyword.Text + "', found " + Describe(name));
        }
        const TToken colon = scanner_.Next();
        if (!colon.IsSymbol(':')) {
            Fail(colon.Line,
                 "expected ':' after object name " + name.Text + ", found " + Describe(colon));
        }
        const TToken className = scanner_.Next();
        if (!className.IsObjectName()) {
            Fail(className.Line,
                 "expected a class name after '" + name.Text + ":', found " + Describe(className));
        }
        open.Object.Name = name.Text;
        open.Object.ClassName = className.Text;
        return open;
    }

    // Read has already handled the structure words, so name is a valid property name here. A name
    // that occurs twice gives two entries, in the order of the text.
    void ReadPropertyAfterName(TToken name, TFormObject& object) {
        const TToken equals = scanner_.Next();
        if (!equals.IsSymbol('=')) {
            // The error gives the line of the name because the token found in place of '=' may
            // stand several lines further down.
            Fail(name.Line,
                 "expected '=' after property name " + name.Text + ", found " + Describe(equals));
        }
        TFormValue value = ReadValue(name.Text);
        // The name is moved only now, after ReadValue has used it for its messages.
        object.Properties.push_back(TFormProperty{std::move(name.Text), std::move(value)});
    }

    // The first token settles the kind of value. Cases that accept nothing break out of the switch
    // to the one error at the end, so "Caption = end" reports a missing value.
    TFormValue ReadValue(const std::string& property) {
        TToken token = scanner_.Next();
        switch (token.Kind) {
            case TTokenKind::Integer:
                return TFormValue::OfInteger(IntegerOf(token));
            case TTokenKind::Float:
                return TFormValue::OfFloat(std::move(token.Text));
            case TTokenKind::String:
                return TFormValue::OfString(ReadJoinedString(std::move(token.Text), property));
            case TTokenKind::Name:
                if (!token.IsName()) break;
                return TFormValue::OfIdentifier(std::move(token.Text));
            case TTokenKind::Symbol:
                if (token.IsSymbol('[')) return TFormValue::OfSet(ReadSet(property));
                if (token.IsSymbol('(')) return TFormValue::OfStringList(ReadList(property));
                if (token.IsSymbol('{')) {
                    // The '{' is the last character consumed, so the scanner stands exactly at the
                    // first hex digit or blank.
                    return TFormValue::OfBinary(scanner_.ReadBinary(property, token.Line));
                }
                break;
            case TTokenKind::EndOfText:
                break;
        }
        Fail(token.Line, "expected a value for " + property + ", found " + Describe(token));
    }

    static std::int64_t IntegerOf(const TToken& token) {
        std::int64_t value = 0;
        const char* end = token.Text.data() + token.Text.size();
        // The scanner has already made sure of the form, an optional '-' and digits, so what can
        // fail here is a value outside 64 bits.
        if (std::from_chars(token.Text.data(), end, value).ec != std::errc()) {
            Fail(token.Line,
                 "expected an integer from -9223372036854775808 to 9223372036854775807, found " +
                     token.Text);
        }
        return value;
    }

    // Pieces of one string written on several lines, joined by '+'.
    std::string ReadJoinedString(std::string text, const std::string& property) {
        // Peeking leaves a token that is not '+' for the caller: it may be the next property's
        // name, or the next string of a list.
        while (scanner_.Peek().IsSymbol('+')) {
            scanner_.Next();
            const TToken piece = scanner_.Next();
            if (piece.Kind != TTokenKind::String) {
                Fail(piece.Line,
                     "expected a string after '+' in " + property + ", found " + Describe(piece));
            }
            text += piece.Text;
        }
        return text;
    }

    std::vector<std::string> ReadSet(const std::string& property) {
        std::vector<std::string> elements;
        TToken token = scanner_.Next();
        // The empty set is settled before the loop. Inside it an element is required first, so
        // [akLeft,] fails at the ']' after the comma.
        if (token.IsSymbol(']')) return elements;
        for (;;) {
            if (!token.IsName()) {
                Fail(token.Line,
                     "expected a set element in " + property + ", found " + Describe(token));
            }
            elements.push_back(std::move(token.Text));
            token = scanner_.Next();
            if (token.IsSymbol(']')) return elements;
            if (!token.IsSymbol(',')) {
                Fail(token.Line, "expected ',' or ']' in the set of " + property + ", found " +
                                     Describe(token));
            }
            token = scanner_.Next();
        }
    }

    // The strings of a list need no separator, while '+' joins pieces into one entry: ('a' + 'b'
    // 'c') gives the two entries "ab" and "c".
    std::vector<std::string> ReadList(const std::string& property) {
        std::vector<std::string> lines;
        for (;;) {
            TToken token = scanner_.Next();
            if (token.IsSymbol(')')) return lines;
            if (token.Kind != TTokenKind::String) {
                Fail(token.Line, "expected a string or ')' in the list of " + property +
                                     ", found " + Describe(token));
            }
            lines.push_back(ReadJoinedString(std::move(token.Text), property));
        }
    }

    TScanner scanner_;
};

// ---- Writing ------------------------------------------------------------------------------

class TFormWriter {
  public:
    std::string Write(const TFormObject& root) {
        std::vector<TOpenObject> open;
        WriteObjectHead(root, open);
        while (!open.empty()) {
            TOpenObject& top = open.back();
            if (top.NextChild < top.Object->Children.size()) {
                // NextChild is advanced before the call because WriteObjectHead pushes onto open,
                // which may move the entries and leave top dangling. For the same reason top is
                // not used afterwards.
                WriteObjectHead(top.Object->Children[top.NextChild++], open);
            } else {
                open.pop_back();
                // Once the entry is popped, the size of the stack is the level its head was
                // written at, so "end" lines up with "object".
                Indent(open.size());
                out_ += "end";
                EndLine();
            }
        }
        // The text is moved out, so a writer serves one tree; WriteFormText makes a new one for
        // each call.
        return std::move(out_);
    }

  private:
    struct TOpenObject {
        // Points into the caller's tree, which must not change while it is being written.
        const TFormObject* Object;
        std::size_t NextChild;
    };

    // Throwing leaves Write without a result, so a caller never gets half a form text.
    [[noreturn]] static void Refuse(const TFormObject& object, const std::string& why) {
        throw classlib::EWriteError("Cannot write object " + object.Name + " as form text: " + why);
    }

    static void Require(bool valid, const TFormObject& object, std::string_view text,
                        std::string_view what) {
        if (!valid) {
            Refuse(object, "'" + std::string(text) + "' is not a valid " + std::string(what));
        }
    }

    void WriteObjectHead(const TFormObject& object, std::vector<TOpenObject>& open) {
        // The size is tested before the push, as the reader does, so both stop at the same depth.
        if (open.size() == kFormTextMaxDepth) {
            Refuse(object,
                   "objects nested more than " + std::to_string(kFormTextMaxDepth) + " deep");
        }
        Require(IsFormName(object.Name), object, object.Name, "object name");
        Require(IsFormName(object.ClassName), object, object.ClassName, "class name");
        const std::size_t level = open.size();
        Indent(level);
        out_ += "object ";
        out_ += object.Name;
        out_ += ": ";
        out_ += object.ClassName;
        EndLine();
        // Properties are written along with the head and so come before the children, which Write
        // takes up later.
        for (const TFormProperty& property : object.Properties) {
            WriteProperty(property, object, level + 1);
        }
        open.push_back(TOpenObject{&object, 0});
    }

    void WriteProperty(const TFormProperty& property, const TFormObject& object,
                       std::size_t level) {
        Require(IsWord(property.Name), object, property.Name, "property name");
        Indent(level);
        out_ += property.Name;
        out_ += " = ";
        const TFormValue& value = property.Value;
        switch (value.Kind) {
            case TFormValue::TKind::Integer:
                out_ += std::to_string(value.Integer);
                break;
            case TFormValue::TKind::Float:
                // A float is kept and written as text, so no digits are lost in a conversion; it
                // only has to be text the reader would take as a float.
                Require(IsFloatText(value.Text), object, value.Text, "float of " + property.Name);
                out_ += value.Text;
                break;
            case TFormValue::TKind::String:
                // The further pieces of a long string go one level deeper than the property they
                // belong to.
                WriteString(value.Text, level + 1);
                break;
            case TFormValue::TKind::Identifier:
                Require(IsWord(value.Text), object, value.Text, "identifier for " + property.Name);
                out_ += value.Text;
                break;
            case TFormValue::TKind::Set:
                WriteSet(value.Items, property.Name, object);
                break;
            case TFormValue::TKind::StringList:
                WriteList(value.Items, level + 1);
                break;
            case TFormValue::TKind::Binary:
                WriteBinary(value.Text, level + 1);
                break;
        }
        EndLine();
    }

    void WriteSet(const std::vector<std::string>& elements, const std::string& property,
                  const TFormObject& object) {
        out_ += '[';
        for (std::size_t i = 0; i < elements.size(); ++i) {
            Require(IsWord(elements[i]), object, elements[i], "set element of " + property);
            if (i > 0) out_ += ", ";
            out_ += elements[i];
        }
        out_ += ']';
    }

    // One string a line after the opening parenthesis; the closing one ends the last line.
    void WriteList(const std::vector<std::string>& lines, std::size_t level) {
        if (lines.empty()) {
            out_ += "( )";
            return;
        }
        out_ += '(';
        for (const std::string& line : lines) {
            EndLine();
            Indent(level);
            WriteString(line, level + 1);
        }
        out_ += ')';
    }

    void WriteBinary(std::string_view bytes, std::size_t level) {
        static constexpr char kHexDigits[] = "0123456789ABCDEF";
        out_ += '{';
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // The break comes before a byte, so no line is left empty at the end: 33 bytes give a
            // line of 32 and a line of 1, and no bytes give "{}".
            if (i % kBinaryLineBytes == 0) {
                EndLine();
                Indent(level);
            }
            const auto byte = static_cast<unsigned char>(bytes[i]);
            out_ += kHexDigits[byte >> 4];
            out_ += kHexDigits[byte & 0xF];
        }
        out_ += '}';
    }

    // Long strings go in pieces joined by '+' at the line ends, each further piece on a line of
    // its own at the given level.
    void WriteString(std::string_view bytes, std::size_t continuationLevel) {
        if (bytes.empty()) {
            out_ += "''";
            return;
        }
        std::size_t start = 0;
        for (;;) {
            // The cut is made on the raw bytes, before quotes are doubled or codes written, so it
            // cannot split either. 100 ASCII bytes become pieces of 64 and 36.
            const std::size_t end = PieceEnd(bytes, start);
            WriteStringPiece(bytes.substr(start, end - start));
            if (end == bytes.size()) return;
            out_ += " +";
            EndLine();
            Indent(continuationLevel);
            start = end;
        }
    }

    // A cut never splits a UTF-8 sequence, so that each line shows whole characters.
    static std::size_t PieceEnd(std::string_view bytes, std::size_t start) {
        if (bytes.size() - start <= kStringPieceBytes) return bytes.size();
        std::size_t end = start + kStringPieceBytes;
        // While the byte after the cut continues a sequence, the cut moves back. A two-byte
        // character at offsets 63 and 64 moves it from 64 to 63. Three steps are enough for the
        // longest UTF-8 sequence, and the limit leaves at least 61 bytes in a piece even when the
        // data is not UTF-8.
        for (int back = 0; back < 3 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80;
             ++back) {
            --end;
        }
        return end;
    }

    void WriteStringPiece(std::string_view piece) {
        // Tells whether a quote is open in the output. For the bytes a, CR, LF, b it opens and
        // closes twice, giving 'a'#13#10'b' with nothing in between, so the reader joins it into
        // one string.
        bool quoted = false;
        for (const char c : piece) {
            const auto byte = static_cast<unsigned char>(c);
            if (NeedsCharCode(byte)) {
                if (quoted) out_ += '\'';
                quoted = false;
                out_ += '#';
                out_ += std::to_string(byte);
            } else {
                if (!quoted) out_ += '\'';
                quoted = true;
                out_ += c;
                // The second quote is what ReadQuotedRun turns back into one.
                if (c == '\'') out_ += '\'';
            }
        }
        if (quoted) out_ += '\'';
    }

    void Indent(std::size_t level) { out_.append(2 * level, ' '); }
    void EndLine() { out_ += "\r\n"; }

    std::string out_;
};

}  // namespace

bool IsFormKeyword(std::string_view text) {
    return IsObjectKeyword(text) || IsEndKeyword(text);
}

// Stricter than a property name: Font.Name may name a property but not an object or a class. The
// empty text and the structure words fail in IsWord.
bool IsFormName(std::string_view text) {
    return IsWord(text) && text.find('.') == std::string_view::npos;
}

std::string WriteFormText(const TFormObject& root) {
    return TFormWriter().Write(root);
}

// The scanner's view is used only during this call, and tokens copy what they take, so text need
// not outlive it. Malformed text raises classlib::EParserError with the line number.
TFormObject ReadFormText(std::string_view text) {
    return TFormReader(text).Read();
}

}  // namespace ide
