#include "tamblo/Tamblo_markers.h"

#include <algorithm>
#include <array>

namespace {

// How each marker the preprocessor writes begins, up to its first variable piece.
constexpr std::array<std::string_view, 14> kMarkerOpenings{
    "UNFINISHED LINE->",
    "UNRECOGNIZED COMMAND ON SINGLE-LINE ",
    "BAD KEY ",
    "BAD LKEY ",
    "BAD LDEF ",
    "BAD ENDKEY ",
    "DEFINE ",  // an open capture at the end of the text
    "DEFINE, BUT PREVIOUS DEFINE ",
    "LDEFINE, BUT PREVIOUS DEFINE ",
    "ENDDEF ",
    "UNKNOWN COND ",
    "EXTRA END ",
    "ENDIF ",
    "IFS OUTSTANDING: ",
};

bool OpensMarker(std::string_view rest) {
    return std::any_of(kMarkerOpenings.begin(), kMarkerOpenings.end(),
                       [rest](std::string_view opening) { return rest.starts_with(opening); });
}

}  // namespace

int CountMarkers(std::string_view text) {
    int count = 0;
    for (std::size_t at = text.find("<-"); at != std::string_view::npos;
         at = text.find("<-", at + 2))
        if (OpensMarker(text.substr(at + 2))) ++count;
    return count;
}
