/*
 * Finds a colour by dropping the "cl" prefix and searching the name table: "clred" matches "Red"
 * and gives 0x0000FF.
 */
#include "platform/classlib/colors.h"

#include "platform/classlib/strings.h"

namespace classlib {

std::optional<TColor> ColorOfIdentifier(std::string_view identifier) {
    if (identifier.size() < 2 || !SameText(identifier.substr(0, 2), "cl")) return std::nullopt;
    identifier.remove_prefix(2);
    for (const TColorName& color : kColorNames) {
        if (SameText(color.Name, identifier)) return color.Value;
    }
    return std::nullopt;
}

}  // namespace classlib
