/*
 * Converts property values to text and back, with the property's kind choosing the rule in both
 * directions. Parsing checks the text and returns a normal form, such as an element's declared
 * spelling or a set in declared order, so that different ways of typing one value give the same
 * result; text it refuses ends in an exception. Nothing is kept between calls.
 */
#include "platform/ide/property_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/classlib/colors.h"
#include "platform/classlib/exceptions.h"
#include "platform/classlib/strings.h"
#include "platform/classlib/sysutils.h"

namespace ide {

namespace {

using K = TPropertyKind;

// Screen pixels per inch, which relates a font's Size in points to its Height in pixels.
constexpr std::int64_t kPixelsPerInch = 96;
constexpr std::int64_t kPointsPerInch = 72;

// Takes an optional sign, then an optional $, then digits, so -$10 is -16 while $-10 is refused.
// On false, value is left unset.
bool ParseWhole(std::string_view text, std::int64_t& value) {
    std::string_view digits = text;
    int base = 10;
    bool negative = false;
    if (digits.starts_with('-') || digits.starts_with('+')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.starts_with('$')) {
        base = 16;
        digits.remove_prefix(1);
    }
    std::uint64_t magnitude = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
    // The whole text must be used up, which refuses 12px, and a number too large for 64 bits comes
    // back as an error.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return false;
    // The negative limit is one more than the largest positive 32-bit integer, so -2147483648
    // passes. Positive numbers may reach $FFFFFFFF here; the decimal ones are cut back below.
    if (magnitude > (negative ? 2147483648u : 4294967295u)) return false;
    value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    // A decimal number must fit the 32-bit integer; $ numbers may use all 32 bits.
    if (base == 10 && value > 2147483647) return false;
    return true;
}

// The pointer leads into elements, giving callers the declared spelling, and is good only while
// that vector is unchanged.
const std::string* FindElement(const std::vector<std::string>& elements, std::string_view name) {
    for (const std::string& element : elements) {
        if (classlib::SameText(element, name)) return &element;
    }
    return nullptr;
}

// Never returns, which is what lets cases of ParseValue end in this call without running into the
// next case.
[[noreturn]] void Invalid(std::string_view text, std::string_view what) {
    throw classlib::Exception("'" + std::string(text) + "' is not a valid " + std::string(what));
}

}  // namespace

std::string NameFault(std::string_view name, std::string_view what) {
    if (IsFormName(name)) return {};
    std::string fault = "'" + std::string(name) + "' is not a valid " + std::string(what);
    if (IsFormKeyword(name)) fault += ": " + classlib::LowerCase(name) + " is a word of form files";
    return fault;
}

// The height is negative for a positive size, and halves round away from zero: 8 * 96 / 72 is
// 10.67, giving -11.
std::int64_t FontHeightOfSize(std::int64_t size) {
    return -std::llround(static_cast<double>(size) * kPixelsPerInch / kPointsPerInch);
}

// Two heights can read as one size: -11 gives 8.25 and -10 gives 7.5, both rounded to 8. Setting
// size 8 again then stores -11, so a height of -10 does not survive the round trip.
std::int64_t FontSizeOfHeight(std::int64_t height) {
    return std::llround(-static_cast<double>(height) * kPointsPerInch / kPixelsPerInch);
}

std::string FormatValue(const TPropertyDescription& property, const TFormValue& value) {
    switch (property.Kind) {
        case K::Integer:
            return std::to_string(value.Integer);
        case K::Set: {
            std::string text = "[";
            for (std::size_t i = 0; i < value.Items.size(); ++i) {
                text += (i ? "," : "") + value.Items[i];
            }
            return text + "]";
        }
        // A colour without a name is shown as its 32 bits in eight hex digits: 255 as $000000FF
        // and -1 as $FFFFFFFF, both of which ParseWhole accepts.
        case K::Color: {
            if (value.Kind == TFormValue::TKind::Identifier) return value.Text;
            char hex[16];
            std::snprintf(hex, sizeof hex, "$%08X", static_cast<unsigned>(value.Integer));
            return hex;
        }
        case K::Class:
            return "(T" + property.Name + ")";
        case K::Strings:
            return "(TStrings)";
        case K::Picture:
            return value.Text.empty() ? "(None)" : "(TPicture)";
        // The remaining kinds, such as strings, enumerations and event names, already hold their
        // text.
        default:
            return value.Text;
    }
}

TFormValue ParseValue(const TPropertyDescription& property, std::string_view text) {
    switch (property.Kind) {
        case K::Integer: {
            std::int64_t value;
            if (!ParseWhole(classlib::Trim(text), value)) Invalid(text, "integer value");
            // The narrowing turns large $ numbers negative: $FFFFFFFF is parsed as 4294967295 and
            // stored as -1.
            return TFormValue::OfInteger(static_cast<std::int32_t>(value));
        }
        case K::String:
            // Strings are kept untrimmed, since spaces are part of the value.
            return TFormValue::OfString(std::string(text));
        case K::Boolean:
            if (classlib::SameText(classlib::Trim(text), "True"))
                return TFormValue::OfIdentifier("True");
            if (classlib::SameText(classlib::Trim(text), "False"))
                return TFormValue::OfIdentifier("False");
            Invalid(text, "boolean value: use True or False");
        case K::Enumeration:
            if (const std::string* element = FindElement(property.Elements, classlib::Trim(text))) {
                return TFormValue::OfIdentifier(*element);
            }
            Invalid(text, "value of " + property.Name);
        case K::Set: {
            std::string_view inner = classlib::Trim(text);
            if (!inner.starts_with('[') || !inner.ends_with(']')) {
                Invalid(text, "set: write it as [a,b]");
            }
            // The text has at least two characters here, as one cannot be both brackets, so the
            // subtraction cannot wrap.
            inner = inner.substr(1, inner.size() - 2);
            std::vector<std::string> chosen;
            // Each turn takes one name up to the next comma. A comma at the end is accepted
            // because only blank text follows it, but a gap as in [a,,b] is looked up as an empty
            // name.
            while (!classlib::Trim(inner).empty()) {
                const std::size_t comma = inner.find(',');
                const std::string_view name = classlib::Trim(inner.substr(0, comma));
                const std::string* element = FindElement(property.Elements, name);
                if (!element) Invalid(name, "element of " + property.Name);
                chosen.push_back(*element);
                inner =
                    comma == std::string_view::npos ? std::string_view() : inner.substr(comma + 1);
            }
            // Elements keep the order of the set's type, however they were written.
            std::vector<std::string> ordered;
            // Walking the declared elements also removes repeats: [b,a,b] becomes [a,b].
            for (const std::string& element : property.Elements) {
                if (std::find(chosen.begin(), chosen.end(), element) != chosen.end()) {
                    ordered.push_back(element);
                }
            }
            return TFormValue::OfSet(std::move(ordered));
        }
        case K::Color: {
            // Named as the class library names its colours, in its letter case.
            const auto named = [](const classlib::TColorName& color) {
                return TFormValue::OfIdentifier("cl" + std::string(color.Name));
            };
            const std::string_view name = classlib::Trim(text);
            if (const std::optional<classlib::TColor> known = classlib::ColorOfIdentifier(name)) {
                // The first entry of equal value wins, so two names for one colour give the same
                // result. A known colour without an entry goes on to the number parse.
                for (const classlib::TColorName& color : classlib::kColorNames) {
                    if (color.Value == *known) return named(color);
                }
            }
            std::int64_t value;
            if (!ParseWhole(name, value))
                Invalid(text, "colour: use a name such as clRed or a number");
            // A number equal to a named colour is stored under the name, so typing either gives
            // the same value.
            for (const classlib::TColorName& color : classlib::kColorNames) {
                if (static_cast<std::uint32_t>(value) == color.Value) return named(color);
            }
            return TFormValue::OfInteger(
                static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
        }
        case K::Strings: {
            // One script line holds every line, cut at each \n.
            std::vector<std::string> lines;
            // Empty text means no lines at all; the loop alone would give one empty line.
            if (!text.empty()) {
                for (std::size_t start = 0;;) {
                    const std::size_t cut = text.find("\\n", start);
                    // The cut is at a backslash followed by the letter n, two characters, hence
                    // the step of 2. In the last piece cut is npos and substr stops at the end of
                    // the text.
                    lines.emplace_back(text.substr(start, cut - start));
                    if (cut == std::string_view::npos) break;
                    start = cut + 2;
                }
            }
            return TFormValue::OfStringList(std::move(lines));
        }
        case K::Component:
        case K::Event:
            // Empty text clears the reference or handler. Whether a named component exists is not
            // checked here but in the editor's SetValue.
            if (!text.empty()) {
                if (const std::string fault = NameFault(text, "identifier"); !fault.empty()) {
                    throw classlib::Exception(fault);
                }
            }
            return TFormValue::OfIdentifier(std::string(text));
        case K::Class:
        case K::Picture:
            break;
    }
    // Reached only by kinds whose case breaks: their shown text, such as (TFont), is a label and
    // cannot be read back.
    throw classlib::Exception(property.Name + " cannot be set as text");
}
}  // namespace ide
