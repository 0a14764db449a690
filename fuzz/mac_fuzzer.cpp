// Any byte string is a macro. Beyond not crashing, line-by-line delivery must agree with the
// whole-text expansion and with lines appended a few at a time, lines never hold a line feed, a
// finished TMac stays finished, and the line map only moves forward through the lines the text has.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "preprocessor/mac.h"

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

void Lookup(const std::string& key, bool& found, std::string& value) {
    // A few keys the handler knows, one of them empty and one whose value looks like a span.
    if (key == "k" || key == "xScript") {
        found = true;
        value = "v";
    } else if (key == "e") {
        found = true;
    } else if (key == "p") {
        found = true;
        value = "%k%";
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string macro(reinterpret_cast<const char*>(data), size);
    const std::string_view text = std::string_view(macro).substr(0, macro.find('\0'));
    const int lastLine = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    const TMac* scanning = nullptr;
    int scanLine = 1;
    // Handlers are told from lines in the order of the text.
    auto toldAt = [&] {
        Check(scanning->ScanLine() >= scanLine && scanning->ScanLine() <= lastLine);
        scanLine = scanning->ScanLine();
    };
    auto onError = [&](const std::string& message) {
        Check(message.starts_with("***undefined-"));
        toldAt();
    };
    auto onMarker = [&](std::string_view marker) {
        Check(marker.starts_with("<-"));
        toldAt();
    };

    std::string joined;
    std::vector<int> origins;
    classlib::TMemoryStream stream(macro);
    TMac mac(&stream, Lookup, onError, onMarker);
    scanning = &mac;
    std::string line;
    while (mac.NextLine(line)) {
        Check(line.find('\n') == std::string::npos);
        Check(mac.DeliveredLine() >= (origins.empty() ? 1 : origins.back()));
        Check(mac.DeliveredLine() <= lastLine);
        joined += line;
        joined += "\r\n";
        origins.push_back(mac.DeliveredLine());
    }
    Check(!origins.empty());
    line = "after";
    Check(!mac.NextLine(line) && !mac.NextLine(line) && line == "after");

    classlib::TMemoryStream again(macro);
    std::vector<int> expandedOrigins;
    Check(ExpandMacro(&again, Lookup, nullptr, &expandedOrigins) == joined);
    Check(expandedOrigins == origins);

    // Appended a few lines at a time, as quorvex expand writes them: the same text, and after
    // each call the origin of the last line appended.
    classlib::TMemoryStream appended(macro);
    TMac appending(&appended, Lookup, nullptr);
    std::string out;
    for (bool more = true; more;) {
        more = appending.AppendLines(out, out.size() + 1 + size % 97);
        const auto count = static_cast<std::size_t>(std::count(out.begin(), out.end(), '\n'));
        Check(count > 0 && count <= origins.size());
        Check(appending.DeliveredLine() == origins[count - 1]);
    }
    Check(out == joined);
    return 0;
}
