// Where the scan of a macro text must stop: at each '%' and each line end, the only characters
// that change its state, and at the text's end, which is its first NUL if it has one.
//
// The NUL is looked for with memchr a chunk at a time just ahead of the scan, never in the
// whole text before the first line, so that the first line of a large macro costs what that
// line costs; a NUL needs no test of its own in the search for the other stops.
#pragma once

#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "preprocessor/line_end.h"

class TStopFinder {
  public:
    // Text searched for its NUL at a time: small enough to stay in the cache until it is scanned.
    static constexpr std::size_t kChunk = 16 << 10;

    explicit TStopFinder(std::string_view text = {}) : text_(text.data()), end_(text.size()) {}

    // The first '%' or LF at or after from, or End() when none comes before the end. from is
    // at most End().
    std::size_t Next(std::size_t from) {
        for (;;) {
            const std::size_t at = Search(from);
            if (at < checked_) return at;
            if (checked_ == end_) return end_;
            // What was searched is not searched again: a line longer than a chunk costs one pass.
            if (from < checked_) from = checked_;
            CheckChunk();
        }
    }

    // The size of the text, or where its first NUL is once the search has come that far.
    std::size_t End() const { return end_; }

  private:
    // The first '%' or LF in [from, checked_), or checked_.
    std::size_t Search(std::size_t from) const {
        std::size_t at = from;
#if defined(__SSE2__)
        // Stops are a few bytes apart in most macros, so the first step usually finds one.
        const __m128i percent = _mm_set1_epi8('%');
        const __m128i feed = _mm_set1_epi8(line_end::kFeed);
        for (; at + 16 <= checked_; at += 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text_ + at));
            const auto hits = static_cast<unsigned>(_mm_movemask_epi8(
                _mm_or_si128(_mm_cmpeq_epi8(chunk, percent), _mm_cmpeq_epi8(chunk, feed))));
            if (hits != 0) return at + static_cast<std::size_t>(__builtin_ctz(hits));
        }
#endif
        for (; at < checked_; ++at) {
            if (text_[at] == '%' || text_[at] == line_end::kFeed) return at;
        }
        return checked_;
    }

    // Moves checked_ on by a chunk, or to the NUL in it.
    void CheckChunk();

    const char* text_;
    std::size_t end_;
    std::size_t checked_ = 0;  // text_ holds no NUL before this
};
