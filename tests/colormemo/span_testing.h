// Spans shown as the text they cover, so that expectations read like the coloured text.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "colormemo/colorlayout.h"
#include "colormemo/keydescr.h"

// Turns spans into plain values that a test can write down and GoogleTest can print. Shown cuts
// the covered text out of the source for each span and keeps its colour, z-order and key flag, so
// a failing comparison shows words instead of offsets.
struct ShownSpan {
    std::string text;
    TColor color;
    int zOrder = 0;
    bool isKey = false;

    bool operator==(const ShownSpan&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const ShownSpan& s) {
        return out << '"' << s.text << "\" colour " << std::hex << s.color << std::dec << " z "
                   << s.zOrder << (s.isKey ? " key" : "");
    }
};

// text is the whole text the offsets of spans refer to.
inline std::vector<ShownSpan> Shown(std::string_view text, const TKeyDescrList& spans,
                                    int first = 0) {
    std::vector<ShownSpan> shown;
    for (int i = first; i < spans.Count(); ++i) {
        const TKeyDescr& s = spans[i];
        // EndPos is the last covered character, so 2..4 covers three. An end before the start must
        // be caught first: 2..0 would give a length of -1, which as a size_t takes the whole rest
        // of the text.
        const std::string covered =
            s.EndPos < s.BegPos
                ? std::string()
                : std::string(text.substr(static_cast<std::size_t>(s.BegPos),
                                          static_cast<std::size_t>(s.EndPos - s.BegPos + 1)));
        shown.push_back({covered, s.Color, s.ZOrder, s.IsKey != 0});
    }
    return shown;
}

// GoogleTest finds PrintTo through the namespace of its argument, so an overload must stand beside
// the type it prints.
inline void PrintTo(const TKeyDescr& s, std::ostream* out) {
    *out << s.BegPos << ".." << s.EndPos << " colour " << std::hex << s.Color << std::dec << " z "
         << int(s.ZOrder) << (s.IsKey ? " key" : "");
}

inline void PrintTo(const TDrawPiece& p, std::ostream* out) {
    *out << "line " << p.line << " column " << p.column << " length " << p.length << " kind "
         << static_cast<int>(p.kind);
}
