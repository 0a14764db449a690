/*
 * Implements byte streams over memory and over file descriptors; TStream builds measuring and
 * reading to the end on top of Read and Seek. The measured size only serves to allocate well: both
 * ReadToEnd methods go on until Read returns 0, so a source that grows or has no size is still
 * read completely. THandleStream keeps position_ in step with the system's file offset, and
 * TFileStream adds opening and closing the descriptor.
 */
#include "platform/vcl/streams.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/vcl/exceptions.h"

namespace vcl {

namespace {

// Fresh memory costs a page fault for every 4 KB first touched, which for a text of many
// megabytes takes longer than reading it; backed by huge pages it costs one for every 2 MB.
// Only advice: where the system declines, nothing changes.
void AdviseHugePages(char* data, std::size_t size) {
    // Only whole huge pages inside the buffer are advised, so the start is rounded up and the end
    // down. A buffer from 3 MB to 9 MB gives 4 MB to 8 MB; one from 3 MB to 5 MB gives an empty
    // range and no call.
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (start + size) & ~(kHugePage - 1);
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace

std::int64_t TStream::Size() {
    const std::int64_t here = Position();
    const std::int64_t end = Seek(0, TSeekOrigin::soEnd);
    // Measuring moved the position to the end; a caller expects to read on from where it was.
    Seek(here, TSeekOrigin::soBeginning);
    return end;
}

void TStream::WriteBuffer(const void* buffer, std::size_t count) {
    // Write may return a short count without throwing; here that becomes an exception.
    if (Write(buffer, count) != count) throw EWriteError("Stream write error");
}

std::string TStream::ReadToEnd() {
    std::string text;
    const std::int64_t size = Size();
    // A negative size means that the length is unknown, as THandleStream::Size reports for a pipe.
    if (size >= 0) {
        // The known length is read in one go; growing by doubling would copy the text again.
        const std::int64_t left = size - Position();
        if (left > 0) {
            // The order matters: reserve gets the memory untouched, the advice is given, and only
            // then does resize touch it by filling it with zeros.
            text.reserve(static_cast<std::size_t>(left));
            AdviseHugePages(text.data(), text.capacity());
            text.resize(static_cast<std::size_t>(left));
            // Cut to what Read delivered; if that was less than asked for, the reads below fetch
            // the rest.
            text.resize(Read(text.data(), text.size()));
        }
    }
    // A stream that grew since it was measured, or one that could not say, is read on in chunks;
    // the probe keeps a stream of the measured length from growing the text for nothing.
    char probe[4096];
    std::size_t got = Read(probe, sizeof probe);
    if (got == 0) return text;
    text.append(probe, got);
    // Chunks double from 64 KB up to 16 MB: a long stream needs few reads, and the spare room
    // stays bounded.
    std::size_t chunk = 1 << 16;
    for (;;) {
        const std::size_t used = text.size();
        text.resize(used + chunk);
        got = Read(text.data() + used, chunk);
        text.resize(used + got);
        // A short read is not the end, as a pipe may deliver little at a time; only 0 is.
        if (got == 0) break;
        if (chunk < (std::size_t{1} << 24)) chunk *= 2;
    }
    return text;
}

// Returns the rest of the stream with a zero byte after it. length leaves that byte out, and is
// needed because the text may hold zero bytes of its own.
std::unique_ptr<char[]> TStream::ReadToEndTerminated(std::size_t& length) {
    std::unique_ptr<char[]> text;
    length = 0;
    const std::int64_t size = Size();
    const std::int64_t left = size >= 0 ? size - Position() : 0;
    if (left > 0) {
        // Unlike a string's resize, new char[] leaves the bytes unset, so large texts are not
        // written twice.
        text.reset(new char[static_cast<std::size_t>(left) + 1]);
        AdviseHugePages(text.get(), static_cast<std::size_t>(left) + 1);
        length = Read(text.get(), static_cast<std::size_t>(left));
    }
    // Whatever the measured length left over, as ReadToEnd finds it; usually nothing.
    const std::string rest = ReadToEnd();
    // Also taken when nothing was read at all, so that the result is never null and the terminator
    // has a place.
    if (!rest.empty() || !text) {
        std::unique_ptr<char[]> whole(new char[length + rest.size() + 1]);
        if (length > 0) std::memcpy(whole.get(), text.get(), length);
        std::memcpy(whole.get() + length, rest.data(), rest.size());
        length += rest.size();
        text = std::move(whole);
    }
    text[length] = '\0';
    return text;
}

std::size_t TMemoryStream::Read(void* buffer, std::size_t count) {
    if (position_ >= data_.size()) return 0;
    const std::size_t n = std::min(count, data_.size() - position_);
    std::memcpy(buffer, data_.data() + position_, n);
    position_ += n;
    return n;
}

std::size_t TMemoryStream::Write(const void* buffer, std::size_t count) {
    // After a seek past the end the gap fills with zeros: 4 bytes of data and a 2-byte write at
    // position 6 give 8 bytes, the fifth and sixth zero.
    if (position_ + count > data_.size()) data_.resize(position_ + count);
    std::memcpy(data_.data() + position_, buffer, count);
    position_ += count;
    return count;
}

// With size 10, an offset of -3 from soEnd gives 7. A target beyond the size is allowed, and a
// negative one throws before the caller's position changes.
std::size_t SeekTarget(std::size_t position, std::size_t size, std::int64_t offset,
                       TSeekOrigin origin) {
    std::int64_t base = 0;
    if (origin == TSeekOrigin::soCurrent) base = static_cast<std::int64_t>(position);
    if (origin == TSeekOrigin::soEnd) base = static_cast<std::int64_t>(size);
    const std::int64_t target = base + offset;
    if (target < 0) throw EStreamError("Invalid stream position");
    return static_cast<std::size_t>(target);
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    position_ = SeekTarget(position_, data_.size(), offset, origin);
    return static_cast<std::int64_t>(position_);
}

std::size_t THandleStream::Read(void* buffer, std::size_t count) {
    for (;;) {
        const ssize_t n = ::read(handle_, buffer, count);
        if (n >= 0) {
            position_ += n;
            return static_cast<std::size_t>(n);
        }
        // EINTR means a signal came before any byte was read, so the read is simply repeated.
        if (errno != EINTR) throw EReadError("Stream read error: " + SystemErrorText(errno));
    }
}

std::size_t THandleStream::Write(const void* buffer, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(handle_, static_cast<const char*>(buffer) + done, count - done);
        // A failure ends the loop without throwing, so that the bytes already written are still
        // counted in position_ and in the result.
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    position_ += static_cast<std::int64_t>(done);
    return done;
}

std::int64_t THandleStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    // Answered from position_ without a system call, so asking for the position also works on a
    // pipe, where lseek fails.
    if (origin == TSeekOrigin::soCurrent && offset == 0) return position_;
    if (origin == TSeekOrigin::soBeginning && offset == position_) return position_;
    const int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET
                       : origin == TSeekOrigin::soCurrent ? SEEK_CUR
                                                          : SEEK_END;
    const off_t at = ::lseek(handle_, static_cast<off_t>(offset), whence);
    if (at < 0) throw EStreamError("Stream seek error: " + SystemErrorText(errno));
    position_ = at;
    return at;
}

// Asks the system, so the position does not move as it does in TStream::Size.
std::int64_t THandleStream::Size() {
    struct stat info {};
    if (::fstat(handle_, &info) == 0 && S_ISREG(info.st_mode)) return info.st_size;
    return -1;
}

TFileStream::TFileStream(const std::string& path, unsigned mode) : THandleStream(-1), path_(path) {
    int flags = O_RDONLY;
    // fmCreate is compared with the whole mode before the two access bits are looked at; a mode
    // that matches no branch opens for reading.
    if (mode == fmCreate) {
        flags = O_RDWR | O_CREAT | O_TRUNC;
    } else if ((mode & 3) == fmOpenWrite) {
        flags = O_WRONLY;
    } else if ((mode & 3) == fmOpenReadWrite) {
        flags = O_RDWR;
    }
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) {
        // Taken at once, before a later call can change errno.
        const std::string reason = SystemErrorText(errno);
        if (mode == fmCreate) throw EFCreateError("Cannot create file " + path + ": " + reason);
        throw EFOpenError("Cannot open file " + path + ": " + reason);
    }
    struct stat info {};
    // Opening a directory for reading succeeds and would fail only at the first read. The
    // descriptor is closed by hand, since the destructor does not run when the constructor throws.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        throw EFOpenError("Cannot open file " + path + ": " + SystemErrorText(EISDIR));
    }
    SetHandle(fd);
}

TFileStream::~TFileStream() {
    if (Handle() >= 0) ::close(Handle());
}

std::string ReadWholeFile(const std::string& path) {
    TFileStream file(path, fmOpenRead);
    try {
        return file.ReadToEnd();
    } catch (const EReadError& e) {
        // The stream's own message does not name the file, so the path is added here.
        throw EReadError("Cannot read file " + path + ": " + e.Message());
    }
}

}  // namespace vcl
