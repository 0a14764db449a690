/*
 * Loads icons and bitmaps from files or module resources, keeping the raw bytes rather than
 * decoding them. Both routes pass the bytes through the class's Fits, which checks the header and
 * lengths, before data_ is replaced, so a refused picture leaves the earlier one in place. Numbers
 * in the headers are read as little-endian.
 */
#include "platform/classlib/graphics.h"

#include "platform/classlib/exceptions.h"
#include "platform/classlib/streams.h"

namespace classlib {

namespace {

// Through unsigned char, since a plain char of 0x80 or more could be negative and spoil the shifts
// and ORs above it.
unsigned Byte(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

unsigned Read16(std::string_view bytes, std::size_t at) {
    return Byte(bytes, at) | Byte(bytes, at + 1) << 8;
}

unsigned long Read32(std::string_view bytes, std::size_t at) {
    return Read16(bytes, at) | static_cast<unsigned long>(Read16(bytes, at + 2)) << 16;
}

}  // namespace

void TGraphic::LoadFromFile(const std::string& path) {
    std::string bytes;
    try {
        bytes = ReadWholeFile(path);
    } catch (const EStreamError& e) {
        // Turned into the graphic's own exception, so that callers handle an unreadable file and a
        // wrong kind alike.
        throw EInvalidGraphic(e.Message());
    }
    if (!Fits(bytes)) {
        throw EInvalidGraphic(path + " is not " +
                              (std::string_view(ClassName()) == "TIcon" ? "an icon" : "a bitmap"));
    }
    data_ = std::move(bytes);
}

// A header, a directory entry per image, and every image within the file.
bool TIcon::Fits(std::string_view bytes) const {
    if (bytes.size() < 6 || Read16(bytes, 0) != 0 || Read16(bytes, 2) != 1) return false;
    const unsigned count = Read16(bytes, 4);
    // Two images need 6 + 32 = 38 bytes before any image data.
    if (count == 0 || bytes.size() < 6 + 16ul * count) return false;
    for (unsigned i = 0; i < count; ++i) {
        const std::size_t entry = 6 + 16ul * i;
        // An entry holds its image's length at byte 8 and its offset at byte 12; their sum is
        // where the image ends.
        if (Read32(bytes, entry + 12) + Read32(bytes, entry + 8) > bytes.size()) return false;
    }
    return true;
}

bool TIcon::LoadFromResource(const TResourceModule& module, std::string_view name) {
    const TResourceEntry* entry = module.FindResource(name, RT_GROUP_ICON);
    if (!entry || !Fits(entry->Data)) return false;
    data_ = std::string(entry->Data);
    return true;
}

// A file header that says how long the file is, and an information header after it.
bool TBitmap::Fits(std::string_view bytes) const {
    // 54 is the 14-byte file header plus a 40-byte information header. Bytes beyond the stated
    // length are accepted.
    return bytes.size() >= 54 && bytes.substr(0, 2) == "BM" && Read32(bytes, 2) <= bytes.size() &&
           Read32(bytes, 14) >= 12;
}

void TBitmap::LoadFromResourceName(const TResourceModule& module, std::string_view name) {
    const TResourceEntry* entry = module.FindResource(name, RT_BITMAP);
    if (!entry || !Fits(entry->Data)) {
        throw EResNotFound("Resource " + std::string(name) + " not found");
    }
    data_ = std::string(entry->Data);
}

}  // namespace classlib
