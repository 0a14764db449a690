/*
 * Turns the editor's reader, which has no position of its own here, into a seekable stream.
 * position_ is handed to each GetText call and moved by Read and Seek, which share it. The length
 * is cached in size_ by whichever comes first, a short piece in Read or the search in GetSize, so
 * a buffer that changes afterwards still reports the old length.
 */
#include "editoradapters/edit_reader_stream.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "editoradapters/editor_access.h"
#include "platform/classlib/exceptions.h"

namespace {

// Held as 64 bits so that the comparison in Read and the step past the last position in GetSize
// cannot overflow.
constexpr std::int64_t kLastReaderPosition = std::numeric_limits<int>::max();

}  // namespace

TEditReaderStream::TEditReaderStream(ide::TIEditorInterface& editor)
    : TEditReaderStream(OpenReader(editor)) {}

TEditReaderStream::TEditReaderStream(std::unique_ptr<ide::TIEditReader> reader)
    : reader_(std::move(reader)) {}

std::size_t TEditReaderStream::Read(void* buffer, std::size_t count) {
    auto* out = static_cast<char*>(buffer);
    std::size_t total = 0;
    // Seek may leave position_ anywhere in 64 bits, so the range is tested before each narrowing
    // to int.
    while (count > 0 && position_ >= 0 && position_ <= kLastReaderPosition) {
        const int piece = static_cast<int>(std::min<std::size_t>(count, kReadPiece));
        const int got = reader_->GetText(static_cast<int>(position_), out, piece);
        if (got <= 0) break;
        position_ += got;
        out += got;
        total += static_cast<std::size_t>(got);
        count -= static_cast<std::size_t>(got);
        // Reading 50000 bytes from a 40000-byte buffer gets 31744, then 8256 of the 18256 asked
        // for, so size_ becomes 40000.
        if (size_ == -1 && got < piece) size_ = position_;
    }
    return total;
}

std::size_t TEditReaderStream::Write(const void*, std::size_t) {
    throw classlib::EStreamError("Attempt to write to readonly stream!");
}

std::int64_t TEditReaderStream::Seek(std::int64_t offset, classlib::TSeekOrigin origin) {
    std::int64_t base = 0;
    switch (origin) {
        case classlib::TSeekOrigin::soBeginning:
            break;
        case classlib::TSeekOrigin::soCurrent:
            base = position_;
            break;
        case classlib::TSeekOrigin::soEnd:
            base = GetSize();
            break;
        default:
            throw classlib::EStreamError("Invalid seek origin, " +
                                         std::to_string(static_cast<int>(origin)));
    }
    std::int64_t target = 0;
    // The addition is checked before position_ is assigned, so a failed Seek leaves the stream
    // where it was.
    if (__builtin_add_overflow(base, offset, &target)) {
        throw classlib::EStreamError("Seek offset out of range, " + std::to_string(offset));
    }
    position_ = target;
    return position_;
}

std::int64_t TEditReaderStream::GetSize() {
    if (size_ != -1) return size_;
    // Every offset below low holds a byte, none above high does. Nothing here may overflow:
    // a 32-bit low + high does once the buffer passes 1 GB, and low passes the last int
    // position when every position holds a byte.
    std::int64_t low = 0;
    std::int64_t high = kLastReaderPosition;
    while (low <= high) {
        const std::int64_t mid = low + (high - low) / 2;
        char byte;
        if (reader_->GetText(static_cast<int>(mid), &byte, 1) == 1) {
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    // low has stopped at the first offset without a byte, which equals the count: 3 when offsets 0
    // to 2 hold bytes, 0 for an empty buffer.
    size_ = low;
    return size_;
}
