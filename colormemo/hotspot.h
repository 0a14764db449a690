// Hot spots: text between two delimiter characters, shown like a link and clickable.
#pragma once

#include <string_view>

#include "colormemo/colors.h"

class TKeyDescrList;

class THotSpot {
  public:
    char BeginChar = 30;  // 0 switches hot spots off
    char EndChar = 31;
    TColor Color = clBlue;          // the text between the delimiters
    TColor MarkerColor = clWindow;  // the delimiters, painted as solid blocks
    bool Active = false;
    bool Underlined = true;

    // Copies all six settings.
    void Assign(const THotSpot& source) { *this = source; }

    // Adds, for every closed hot spot of region (the text from fromPos on), the begin delimiter,
    // the text between (when there is any) and the end delimiter. Adds nothing while inactive
    // or switched off.
    void CollectSpans(std::string_view region, int fromPos, TKeyDescrList& spans) const;

    // Whether the pointer on character column of line is over a hot spot: the next delimiter at
    // or right of it is a closing one. Looks only to the right, as a click does. Never while
    // hot spots are switched off.
    bool IsOver(std::string_view line, int column) const;
    // Where in line the text lies that a click on character column reports: from after the
    // nearest BeginChar left of column (the line's start when none) up to the first EndChar
    // from column on. Meaningful only where IsOver holds.
    struct TSource {
        int start = 0;
        int length = 0;
        bool operator==(const TSource&) const = default;
    };
    TSource SourceAt(std::string_view line, int column) const;
};
