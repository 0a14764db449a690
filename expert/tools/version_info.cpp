/*
 * Parses a four-part version and packs it into a record of thirteen 32-bit fields, 52 bytes in
 * all. Parsing comes first, so bad text throws before any byte is produced.
 */
#include "version_info.h"

#include <array>
#include <charconv>
#include <stdexcept>

namespace {

// Shifting puts the low byte first on any machine: 0x00040004 becomes 04 00 04 00.
void Put32(std::string& out, unsigned value) {
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

std::array<unsigned, 4> ParseVersion(std::string_view version) {
    std::array<unsigned, 4> parts{};
    const char* at = version.data();
    const char* end = version.data() + version.size();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            if (at == end || *at != '.')
                throw std::runtime_error("bad version " + std::string(version));
            ++at;
        }
        const auto [next, error] = std::from_chars(at, end, parts[i]);
        // An empty or signed part fails in from_chars; the upper limit keeps each part within its
        // 16-bit half below.
        if (error != std::errc() || parts[i] > 0xFFFF) {
            throw std::runtime_error("bad version " + std::string(version));
        }
        at = next;
    }
    // Anything after the fourth part is refused, such as the ".5" of "1.2.3.4.5".
    if (at != end) throw std::runtime_error("bad version " + std::string(version));
    return parts;
}

}  // namespace

std::string VersionInfo(std::string_view version) {
    const std::array<unsigned, 4> v = ParseVersion(version);
    const unsigned high = v[0] << 16 | v[1];
    const unsigned low = v[2] << 16 | v[3];
    std::string info;
    Put32(info, 0xFEEF04BD);  // signature
    Put32(info, 0x00010000);  // record version 1.0
    Put32(info, high);        // file version
    Put32(info, low);
    Put32(info, high);  // product version
    Put32(info, low);
    Put32(info, 0x3F);  // flags mask; no flags set
    Put32(info, 0);
    Put32(info, 0x00040004);  // 32-bit operating system
    Put32(info, 2);           // a library
    Put32(info, 0);           // subtype, date
    Put32(info, 0);
    Put32(info, 0);
    return info;
}
