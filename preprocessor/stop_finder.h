// Where the scan of a macro text must stop: at each '%' and each line end, the only characters
// that change its state, and at the text's end, which is its first NUL if it has one.
//
// A NUL is looked for in the same search as the other stops, so that it costs no pass of its
// own and the text is never searched ahead of the line being scanned: the first line of a
// large macro costs what that line costs.
#pragma once

#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "preprocessor/line_end.h"

class TStopFinder {
  public:
    explicit TStopFinder(std::string_view text = {}) : text_(text.data()), end_(text.size()) {}

    // The first '%' or LF at or after from, or End() when none comes before the end. from is
    // at most End(), and between the stop answered last and from there is no NUL: the scan
    // steps over a '%' only.
    std::size_t Next(std::size_t from) {
        const std::size_t at = Search(from);
        if (at < end_ && text_[at] == '\0') end_ = at;
        return at;
    }

    // The size of the text, or where its first NUL is once the search has come that far.
    std::size_t End() const { return end_; }

  private:
    // The first '%', LF or NUL in [from, end_), or end_.
    std::size_t Search(std::size_t from) const {
        std::size_t at = from;
#if defined(__SSE2__)
        // Stops are a few bytes apart in most macros, so the first step usually finds one.
        const __m128i percent = _mm_set1_epi8('%');
        const __m128i feed = _mm_set1_epi8(line_end::kFeed);
        const __m128i nul = _mm_setzero_si128();
        for (; at + 16 <= end_; at += 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text_ + at));
            const __m128i stops = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(chunk, percent), _mm_cmpeq_epi8(chunk, feed)),
                _mm_cmpeq_epi8(chunk, nul));
            const auto hits = static_cast<unsigned>(_mm_movemask_epi8(stops));
            if (hits != 0) return at + static_cast<std::size_t>(__builtin_ctz(hits));
        }
#endif
        for (; at < end_; ++at) {
            const char c = text_[at];
            if (c == '%' || c == line_end::kFeed || c == '\0') return at;
        }
        return end_;
    }

    const char* text_;
    std::size_t end_;
};
