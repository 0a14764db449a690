/*
 * Looks for the text's first NUL one chunk at a time, and pulls the end back to it.
 */
#include "preprocessor/stop_finder.h"

#include <algorithm>
#include <cstring>

void TStopFinder::CheckChunk() {
    const std::size_t length = std::min(kChunk, end_ - checked_);
    if (const void* nul = std::memchr(text_ + checked_, '\0', length)) {
        end_ = static_cast<std::size_t>(static_cast<const char*>(nul) - text_);
        checked_ = end_;
        return;
    }
    checked_ += length;
}
