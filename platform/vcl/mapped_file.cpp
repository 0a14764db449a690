/*
 * Serves a file's bytes as a read-only stream. The constructor maps a regular file into memory or,
 * where that is not possible, reads it whole into read_; contents_ views whichever holds the
 * bytes. Read and Seek then work on contents_ and position_ alone.
 */
#include "platform/vcl/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/vcl/exceptions.h"

namespace vcl {

TMappedFileStream::TMappedFileStream(const std::string& path) {
    // Closed when the constructor ends; a mapping stays valid without its descriptor.
    TFileStream file(path, fmOpenRead);
    struct stat info {};
    // mmap refuses a length of 0, and a pipe has no length to map, so both are left to ReadToEnd.
    if (::fstat(file.Handle(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        const auto size = static_cast<std::size_t>(info.st_size);
        void* mapping =
            ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file.Handle(), 0);
        if (mapping != MAP_FAILED) {
            ::madvise(mapping, size, MADV_SEQUENTIAL);
            mapping_ = mapping;
            contents_ = std::string_view(static_cast<const char*>(mapping), size);
            return;
        }
    }
    try {
        read_ = file.ReadToEnd();
    } catch (const EReadError& e) {
        throw EReadError("Cannot read file " + path + ": " + e.Message());
    }
    contents_ = read_;
}

TMappedFileStream::~TMappedFileStream() {
    // contents_ must still have the mapped length here, as munmap takes its size from it.
    if (mapping_) ::munmap(mapping_, contents_.size());
}

std::size_t TMappedFileStream::Read(void* buffer, std::size_t count) {
    // A seek may leave the position past the end, where the subtraction below would wrap around.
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

}  // namespace vcl
