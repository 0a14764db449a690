// The preprocessor's fault markers as the output pane shows them. A marker is text that begins
// with "<-" and one of the preprocessor's fault openings, so that "a <- b" in a macro's own text
// is no marker.
#pragma once

#include <string_view>

// The number of markers in text.
int CountMarkers(std::string_view text);

inline bool HoldsMarker(std::string_view line) {
    return CountMarkers(line) > 0;
}
