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

int TFaults::Count(std::string_view text) const {
    int count = CountMarkers(text);
    if (undefined_.empty()) return count;
    // A key may hold "*", so each "***" after an opening may be the end of a noted text; the
    // shortest that is noted is taken, and the search goes on after it.
    constexpr std::string_view kOpening = "***undefined-";
    constexpr std::string_view kClosing = "***";
    for (std::size_t at = text.find(kOpening); at != std::string_view::npos;) {
        std::size_t next = at + 1;
        const std::size_t lineEnd = text.find('\n', at);
        for (std::size_t end = text.find(kClosing, at + kOpening.size()); end < lineEnd;
             end = text.find(kClosing, end + 1)) {
            if (undefined_.contains(text.substr(at, end + kClosing.size() - at))) {
                ++count;
                next = end + kClosing.size();
                break;
            }
        }
        at = text.find(kOpening, next);
    }
    return count;
}
