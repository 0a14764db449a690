/*
 * Serves a file's contents as a read-only stream, from a memory mapping where possible and
 * otherwise from a buffer read in the constructor. Either way contents_ views the bytes and
 * position_ moves over them, so reading and seeking need not know which was used.
 */
#include "platform/classlib/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/classlib/exceptions.h"

namespace classlib {

TMappedFileStream::TMappedFileStream(const std::string& path) {
    TFileStream file(path, fmOpenRead);
    // Nothing past the first hole is mapped: it reads as NULs, and a text ends at its first NUL.
    const std::int64_t bound = BytesBeforeHole(file.Handle());
    if (bound > 0) {
        const auto size = static_cast<std::size_t>(bound);
        void* mapping =
            ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file.Handle(), 0);
        // A failed mapping is not an error: control falls through to reading the file.
        if (mapping != MAP_FAILED) {
            ::madvise(mapping, size, MADV_SEQUENTIAL);
            mapping_ = mapping;
            contents_ = std::string_view(static_cast<const char*>(mapping), size);
            return;
        }
    }
    std::size_t length = 0;
    // A bound of 0 means no bytes before the first hole, so the contents stay empty without a
    // read.
    if (bound != 0) read_ = ReadFileText(file, length);
    contents_ = read_ ? std::string_view(read_.get(), length) : std::string_view("", 0);
}

TMappedFileStream::~TMappedFileStream() {
    // The length comes from contents_, which must therefore keep covering the whole mapping.
    if (mapping_) ::munmap(mapping_, contents_.size());
}

std::size_t TMappedFileStream::Read(void* buffer, std::size_t count) {
    // Tested first because the unsigned subtraction below would wrap. With 10 bytes, position 8
    // and count 5, 2 bytes are copied.
    if (position_ >= contents_.size()) return 0;
    const std::size_t n = std::min(count, contents_.size() - position_);
    std::memcpy(buffer, contents_.data() + position_, n);
    position_ += n;
    return n;
}

std::size_t TMappedFileStream::Write(const void*, std::size_t) {
    throw EWriteError("Stream write error: the file was opened for reading");
}

std::int64_t TMappedFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    position_ = SeekTarget(position_, contents_.size(), offset, origin);
    return static_cast<std::int64_t>(position_);
}

}  // namespace classlib
