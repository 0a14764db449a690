// A line "TClass.Path=text" sets Path of a component of TClass to text through its property
// editor, as a script's property line does; whatever the editor takes must survive a save and a
// reopen unchanged, and whatever it refuses must leave the form as it was.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "property_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t dot = input.find('.');
    const std::size_t equals = input.find('=');
    if (dot == std::string_view::npos || equals == std::string_view::npos || equals < dot) return 0;
    const std::string fault =
        fuzz_checks::PropertyRoundTrip(
            input.substr(0, dot), input.substr(dot + 1, equals - dot - 1), input.substr(equals + 1))
            .Fault;
    if (!fault.empty()) {
        std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(size), input.data(), fault.c_str());
        std::abort();
    }
    return 0;
}
