// The text of property values as a property pane reads and writes it: integers (also $ hex),
// strings, booleans, enumerations, sets, colours, string lists, and the names of components and
// handlers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ide/class_descriptions.h"
#include "platform/ide/form_text.h"

namespace ide {

// The text of a value as a property pane shows it, and back; Parse raises classlib::Exception
// with a message that says what was wrong with text. Every integer Parse gives fits 32 bits.
std::string FormatValue(const TPropertyDescription& property, const TFormValue& value);
TFormValue ParseValue(const TPropertyDescription& property, std::string_view text);

// Why name cannot name a component or a handler, as "'name' is not a valid " + what and the
// reason; empty when it can. Names are what form text takes as names, so that whatever is named
// is written and read back as it was.
std::string NameFault(std::string_view name, std::string_view what);

// A font's Size in points and its Height in pixels are one setting: the height of a size is
// rounded as a property pane rounds it, and the size read from a height is rounded back.
inline constexpr std::int64_t kDefaultFontSize = 8;
std::int64_t FontHeightOfSize(std::int64_t size);
std::int64_t FontSizeOfHeight(std::int64_t height);

}  // namespace ide
