// Any byte string is a keys text. Each key any line could give, and a few no line gives, is
// looked up, and the table must answer as the first line "key=value" of the text does.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "preprocessor/keytable.h"

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t stop = text.find_first_of("\r\n", start);
        if (stop == std::string_view::npos) stop = text.size();
        lines.push_back(text.substr(start, stop - start));
        start = stop + (text.substr(stop, 2) == "\r\n" ? 2 : 1);
    }
    return lines;
}

// The value of the first line that is key, "=" and the value.
std::optional<std::string_view> FirstValue(const std::vector<std::string_view>& lines,
                                           std::string_view key) {
    for (const std::string_view line : lines) {
        if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == '=') {
            return line.substr(key.size() + 1);
        }
    }
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TKeyTable table;
    table.Assign(text);
    const std::vector<std::string_view> lines = Lines(text);
    std::vector<std::string> keys = {"", "missing", "a=b"};
    // Every text before an "=" of a line is a key that line may give; bounded, so that a long
    // input stays quick.
    for (std::size_t i = 0; i < lines.size() && i < 64; ++i) {
        keys.emplace_back(lines[i]);
        for (std::size_t eq = lines[i].find('='), n = 0; eq != std::string_view::npos && n < 4;
             eq = lines[i].find('=', eq + 1), ++n) {
            keys.emplace_back(lines[i].substr(0, eq));
        }
    }
    for (const std::string& key : keys) {
        bool found = true;
        std::string value = "stale";
        table.Find(key, found, value);
        const std::optional<std::string_view> expected = FirstValue(lines, key);
        Check(found == expected.has_value());
        Check(value == (expected ? *expected : std::string_view()));
    }
    return 0;
}
