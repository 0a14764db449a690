// A line end as the scan meets it, in one place: an LF ends a line, and the CR of a CR LF stays
// on the text it ends, so that every piece of text knows whether its line was ended by CR LF or
// by a lone LF until the moment that text is used. A CR anywhere else is an ordinary character.
#pragma once

#include <string>
#include <string_view>

namespace line_end {

constexpr char kFeed = '\n';    // ends a line; the scan cuts the text there
constexpr char kReturn = '\r';  // stays on the text before the LF it came with

// A line of the output loses this many CRs or LFs at its end, so that CR CR LF ends it as
// CR LF does.
constexpr int kDeliveredEndsDropped = 2;

inline bool IsReturn(char c) {
    return c == kReturn;
}

// The text without the one CR its line end left on it, if it has one.
inline std::string_view WithoutReturn(std::string_view text) {
    if (!text.empty() && IsReturn(text.back())) text.remove_suffix(1);
    return text;
}

// Text left open at the end of the macro, ended as a line is: with the CR its LF would follow.
inline std::string WithReturn(std::string_view text) {
    std::string ended;
    ended.reserve(text.size() + 1);
    ended.append(text);
    ended += kReturn;
    return ended;
}

// A delivered line as the expansion holds it: the line, then CR LF.
inline void AppendWithLineEnd(std::string& to, std::string_view line) {
    to.append(line.data(), line.size());
    // Two characters apart: appending a two-byte text would call memcpy for it.
    to += kReturn;
    to += kFeed;
}

// A line as it is delivered: without the CRs or LFs at its end, at most kDeliveredEndsDropped.
inline std::string_view TrimmedForDelivery(std::string_view line) {
    for (int i = 0; i < kDeliveredEndsDropped && !line.empty() &&
                    (IsReturn(line.back()) || line.back() == kFeed);
         ++i) {
        line.remove_suffix(1);
    }
    return line;
}

}  // namespace line_end
