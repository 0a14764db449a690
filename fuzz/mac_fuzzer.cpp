// Any byte string is a macro. Beyond not crashing, line-by-line delivery must agree with the
// whole-text expansion, lines never hold a line feed, and a finished TMac stays finished.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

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
    int errors = 0;
    auto onError = [&errors](const std::string& message) {
        Check(message.starts_with("***undefined-"));
        ++errors;
    };

    std::string joined;
    vcl::TMemoryStream stream(macro);
    TMac mac(&stream, Lookup, onError);
    std::string line;
    std::size_t lines = 0;
    while (mac.NextLine(line)) {
        Check(line.find('\n') == std::string::npos);
        joined += line;
        joined += "\r\n";
        ++lines;
    }
    Check(lines >= 1);
    line = "after";
    Check(!mac.NextLine(line) && !mac.NextLine(line) && line == "after");

    vcl::TMemoryStream again(macro);
    Check(ExpandMacro(&again, Lookup, nullptr) == joined);
    return 0;
}
