/*
 * Cuts script text into views that own nothing, so the results hold only while the caller's text
 * lives.
 */
#include "engine/script_line.h"

#include "platform/classlib/sysutils.h"

TScriptLine ClassifyLine(std::string_view line) {
    // The earliest delimiter wins: "Caption=a:b" splits at '=', leaving "a:b" whole.
    const std::size_t split = line.find_first_of("=(:");
    if (split == std::string_view::npos) return {line, 0, {}};
    const char delimiter = line[split];
    std::string_view arguments = line.substr(split + 1);
    if (delimiter == '(' && !arguments.empty()) arguments.remove_suffix(1);
    return {classlib::Trim(line.substr(0, split)), delimiter, classlib::Trim(arguments)};
}

std::string_view PropertyValue(std::string_view arguments) {
    if (arguments.starts_with('"')) arguments.remove_prefix(1);
    if (arguments.ends_with('"')) arguments.remove_suffix(1);
    return arguments;
}
