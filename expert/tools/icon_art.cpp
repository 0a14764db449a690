#include "icon_art.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kSize = 32;

// The standard 16-colour palette as red, green, blue.
constexpr std::array<std::array<std::uint8_t, 3>, 16> kPalette = {{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {192, 192, 192},
    {128, 128, 128},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};

void Put16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, unsigned value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// The colour index of a pixel character, 16 for transparent, -1 for none.
int PixelIndex(char c) {
    if (c == '.') return 16;
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::vector<std::string> ArtRows(std::string_view art) {
    std::vector<std::string> rows;
    std::istringstream lines{std::string(art)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.starts_with('#')) continue;
        if (line.size() != kSize) {
            throw std::runtime_error("line " + std::to_string(number) + ": not 32 pixels wide");
        }
        for (char c : line) {
            if (PixelIndex(c) < 0) {
                throw std::runtime_error("line " + std::to_string(number) + ": no colour '" +
                                         std::string(1, c) + "'");
            }
        }
        rows.push_back(line);
    }
    if (rows.size() != kSize) throw std::runtime_error("not 32 rows of pixels");
    return rows;
}

}  // namespace

namespace {

constexpr unsigned kInfoHeaderSize = 40;
constexpr unsigned kColourBytes = kSize * kSize / 2;  // 4 bits a pixel
constexpr unsigned kPaletteBytes = 16 * 4;

// The information header, the palette and the colour rows of a 32 x 32, 16-colour image, from
// the bottom row up. heightRows counts the rows the header says, transparent pixels take the
// colour transparentIndex.
void PutImage(std::string& out, const std::vector<std::string>& rows, unsigned heightRows,
              unsigned extraBytes, int transparentIndex) {
    Put32(out, kInfoHeaderSize);
    Put32(out, kSize);
    Put32(out, heightRows);
    Put16(out, 1);
    Put16(out, 4);
    Put32(out, 0);
    Put32(out, kColourBytes + extraBytes);
    for (int i = 0; i < 4; ++i) Put32(out, 0);
    for (const auto& rgb : kPalette) {
        out += static_cast<char>(rgb[2]);
        out += static_cast<char>(rgb[1]);
        out += static_cast<char>(rgb[0]);
        out += '\0';
    }
    auto index = [transparentIndex](char c) {
        const int pixel = PixelIndex(c);
        return pixel == 16 ? transparentIndex : pixel;
    };
    for (int y = kSize - 1; y >= 0; --y) {
        for (int x = 0; x < kSize; x += 2) {
            out += static_cast<char>(index(rows[y][x]) << 4 | index(rows[y][x + 1]));
        }
    }
}

}  // namespace

std::string IconFromArt(std::string_view art) {
    const std::vector<std::string> rows = ArtRows(art);
    constexpr unsigned kMaskBytes = kSize * kSize / 8;  // 1 bit a pixel, rows of 4 bytes
    constexpr unsigned kImageSize = kInfoHeaderSize + kPaletteBytes + kColourBytes + kMaskBytes;

    std::string icon;
    Put16(icon, 0);  // icon directory: reserved, type icon, one image
    Put16(icon, 1);
    Put16(icon, 1);
    icon += static_cast<char>(kSize);  // the image's entry
    icon += static_cast<char>(kSize);
    icon += static_cast<char>(16);
    icon += '\0';
    Put16(icon, 1);
    Put16(icon, 4);
    Put32(icon, kImageSize);
    Put32(icon, 6 + 16);
    // The height counts colour rows and mask rows; transparent pixels are black under a set
    // mask bit.
    PutImage(icon, rows, 2 * kSize, kMaskBytes, 0);
    for (int y = kSize - 1; y >= 0; --y) {
        for (int x = 0; x < kSize; x += 8) {
            unsigned bits = 0;
            for (int bit = 0; bit < 8; ++bit) {
                if (rows[y][x + bit] == '.') bits |= 0x80u >> bit;
            }
            icon += static_cast<char>(bits);
        }
    }
    return icon;
}

std::string BitmapFromArt(std::string_view art) {
    const std::vector<std::string> rows = ArtRows(art);
    constexpr unsigned kFileHeaderSize = 14;
    constexpr unsigned kPixelsAt = kFileHeaderSize + kInfoHeaderSize + kPaletteBytes;
    std::string bitmap = "BM";
    Put32(bitmap, kPixelsAt + kColourBytes);
    Put32(bitmap, 0);
    Put32(bitmap, kPixelsAt);
    // A bitmap has no mask: what the art leaves transparent is white.
    PutImage(bitmap, rows, kSize, 0, 15);
    return bitmap;
}

std::string SvgFromArt(std::string_view art) {
    const std::vector<std::string> rows = ArtRows(art);
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" "
        "viewBox=\"0 0 32 32\" shape-rendering=\"crispEdges\">\n";
    // One rectangle for each run of a colour along a row keeps the file small and the pixels
    // sharp at any size.
    for (std::size_t y = 0; y < rows.size(); ++y) {
        const std::string& row = rows[y];
        for (std::size_t x = 0; x < row.size();) {
            std::size_t end = x;
            while (end < row.size() && row[end] == row[x]) ++end;
            if (row[x] != '.') {
                const auto& rgb = kPalette[static_cast<std::size_t>(PixelIndex(row[x]))];
                char rect[96];
                std::snprintf(rect, sizeof rect,
                              "<rect x=\"%zu\" y=\"%zu\" width=\"%zu\" height=\"1\" "
                              "fill=\"#%02X%02X%02X\"/>\n",
                              x, y, end - x, rgb[0], rgb[1], rgb[2]);
                svg += rect;
            }
            x = end;
        }
    }
    return svg + "</svg>\n";
}
