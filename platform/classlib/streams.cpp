/*
 * Moves bytes between callers and memory or descriptors through Read, Write and Seek, from which
 * the base class builds measuring and the reading of whole texts. ReadToEnd keeps NULs, while
 * ReadText stops at the first one. Both take their first allocation from the size the stream
 * reports and then go on until Read returns 0, so that report need not be exact. Descriptor
 * streams count their own position, and the file helpers at the end add the path to read errors.
 */
#include "platform/classlib/streams.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/classlib/exceptions.h"

namespace classlib {

namespace {

// Fresh memory costs a page fault for every 4 KB first touched, which for a text of many
// megabytes takes longer than reading it; backed by huge pages it costs one for every 2 MB.
// Only advice: where the system declines, nothing changes.
void AdviseHugePages(char* data, std::size_t size) {
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // The start is rounded up and the end down, leaving only whole huge pages inside the buffer. A
    // buffer from 3 MB to 9 MB gives 4 MB to 8 MB; one from 3 MB to 5 MB gives 4 MB twice, and no
    // call is made.
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (start + size) & ~(kHugePage - 1);
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

// A byte count as a person reads it.
std::string SizeText(std::size_t bytes) {
    if (bytes < (std::size_t{1} << 20)) return std::to_string(bytes) + " bytes";
    // The shift rounds down: 1572864 bytes read as 1 MB.
    return std::to_string(bytes >> 20) + " MB";
}

}  // namespace

std::size_t HeldTextLimit() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // sysconf returns -1 for what it cannot tell; the limit is then 1 GB.
    if (pages <= 0 || pageSize <= 0) return std::size_t{1} << 30;
    return static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize) / 4;
}

std::int64_t TStream::Size() {
    // Measuring moves the stream to its end, so the position is taken first and put back
    // afterwards.
    const std::int64_t here = Position();
    const std::int64_t end = Seek(0, TSeekOrigin::soEnd);
    Seek(here, TSeekOrigin::soBeginning);
    return end;
}

void TStream::WriteBuffer(const void* buffer, std::size_t count) {
    // A short count is a failure here, yet the bytes that did move stay written.
    if (Write(buffer, count) != count) throw EWriteError("Stream write error");
}

std::string TStream::ReadToEnd() {
    std::string text;
    const std::int64_t size = Size();
    if (size >= 0) {
        // The known length is read in one go; growing by doubling would copy the text again.
        const std::int64_t left = size - Position();
        if (left > 0) {
            text.reserve(static_cast<std::size_t>(left));
            // The advice has to come between reserve and resize: resize writes zeros over the
            // memory and so touches its pages, after which the faults have already been paid for.
            AdviseHugePages(text.data(), text.capacity());
            text.resize(static_cast<std::size_t>(left));
            // Read may return less than was asked; the text is cut to what came, and the code
            // below fetches the rest.
            text.resize(Read(text.data(), text.size()));
        }
    }
    // A stream that grew since it was measured, or one that could not say, is read on in chunks;
    // the probe keeps a stream of the measured length from growing the text for nothing.
    char probe[4096];
    std::size_t got = Read(probe, sizeof probe);
    if (got == 0) return text;
    text.append(probe, got);
    std::size_t chunk = 1 << 16;
    for (;;) {
        const std::size_t used = text.size();
        // The text grows by a whole chunk and is then cut back to what arrived, so no zeros are
        // left at its end, not even after the last read, which returns 0.
        text.resize(used + chunk);
        got = Read(text.data() + used, chunk);
        text.resize(used + got);
        if (got == 0) break;
        // Chunks double from 64 KB up to 16 MB, so a long stream needs few reads and the spare
        // memory stays bounded.
        if (chunk < (std::size_t{1} << 24)) chunk *= 2;
    }
    return text;
}

std::int64_t TStream::TextBound() {
    const std::int64_t size = Size();
    // A position past the end gives 0, since a negative result would be taken for an unknown size.
    return size < 0 ? -1 : std::max<std::int64_t>(size - Position(), 0);
}

std::unique_ptr<char[]> TStream::ReadText(std::size_t& length, std::size_t limit) {
    // Read a block at a time so that the first NUL stops the reading soon after it.
    constexpr std::size_t kReadBlock = std::size_t{1} << 20;
    constexpr std::size_t kFirstCapacity = std::size_t{1} << 16;
    // Kept up to date through the loop, as the out-of-memory message reports how far the reading
    // came.
    length = 0;
    try {
        // A known length is read into memory of that size; past it, or without it, the memory
        // doubles as the text comes.
        const std::int64_t bound = TextBound();
        // The loop keeps length <= capacity <= limit, and the memory is one byte larger than
        // capacity so that the closing NUL fits even when it is full. A bound of 0 gives a
        // capacity of 0, and the first pass goes straight to the probe.
        std::size_t capacity =
            std::min(bound >= 0 ? static_cast<std::size_t>(bound) : kFirstCapacity, limit);
        std::unique_ptr<char[]> text(new char[capacity + 1]);
        AdviseHugePages(text.get(), capacity + 1);
        for (;;) {
            if (length == capacity) {
                // The memory is full: a probe tells whether the text goes on.
                char probe[4096];
                const std::size_t got = Read(probe, sizeof probe);
                const auto* nul = static_cast<const char*>(std::memchr(probe, 0, got));
                const std::size_t more = nul ? static_cast<std::size_t>(nul - probe) : got;
                // Only bytes before a NUL count. With a limit of 100 and 100 bytes held, a probe
                // that starts with a NUL adds 0 and passes; one with 10 bytes of text makes 110
                // and raises.
                if (length + more > limit) {
                    throw EReadError("no NUL and no end within " + SizeText(limit) +
                                     ": more text than can be held");
                }
                if (more > 0) {
                    // Doubling alone could be too little for the probe: from a capacity of 100 and
                    // a full probe the candidates are 200, 4196 and 65536, so 65536 is taken. The
                    // cap at limit still leaves room, as length + more was checked above.
                    capacity =
                        std::min(std::max({capacity * 2, length + more, kFirstCapacity}), limit);
                    std::unique_ptr<char[]> larger(new char[capacity + 1]);
                    AdviseHugePages(larger.get(), capacity + 1);
                    std::memcpy(larger.get(), text.get(), length);
                    std::memcpy(larger.get() + length, probe, more);
                    text = std::move(larger);
                    length += more;
                }
                // The probed text is already stored by now, so the loop may end on a NUL or at the
                // end of the stream.
                if (got == 0 || nul) break;
                continue;
            }
            const std::size_t got =
                Read(text.get() + length, std::min(capacity - length, kReadBlock));
            if (got == 0) break;
            // Only the new block is searched; the bytes before it are known to hold no NUL.
            if (const void* nul = std::memchr(text.get() + length, 0, got)) {
                length = static_cast<std::size_t>(static_cast<const char*>(nul) - text.get());
                break;
            }
            length += got;
        }
        text[length] = '\0';
        return text;
    } catch (const std::bad_alloc&) {
        // The text is gone by now, so the message has memory again.
        throw EReadError("out of memory after " + SizeText(length) +
                         " of text with no NUL and no end");
    }
}

std::size_t TMemoryStream::Read(void* buffer, std::size_t count) {
    // Seek may leave the position past the end; without this test the subtraction below would wrap
    // round to a huge count.
    if (position_ >= data_.size()) return 0;
    const std::size_t n = std::min(count, data_.size() - position_);
    std::memcpy(buffer, data_.data() + position_, n);
    position_ += n;
    return n;
}

std::size_t TMemoryStream::Write(const void* buffer, std::size_t count) {
    // Writing past the end fills the gap with NULs: 3 bytes written at position 10 of a 4-byte
    // stream make it 13 bytes long, with bytes 4 to 9 zero.
    if (position_ + count > data_.size()) data_.resize(position_ + count);
    std::memcpy(data_.data() + position_, buffer, count);
    position_ += count;
    return count;
}

std::size_t SeekTarget(std::size_t position, std::size_t size, std::int64_t offset,
                       TSeekOrigin origin) {
    // Stays 0 for soBeginning. In a stream of 10 bytes, offset -3 from the end gives 7, and -11
    // raises.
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
        // A signal that arrives before any byte was read is no failure; the read is tried again.
        if (errno != EINTR) throw EReadError("Stream read error: " + SystemErrorText(errno));
    }
}

// Goes on after a partial write until all bytes are out. An error other than an interruption
// raises nothing here: it ends the loop with a short count, which WriteBuffer turns into
// EWriteError.
std::size_t THandleStream::Write(const void* buffer, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(handle_, static_cast<const char*>(buffer) + done, count - done);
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
    // These two cases are answered without lseek, which fails on a pipe; Position() relies on the
    // first.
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

std::int64_t BytesBeforeHole(int handle) {
    struct stat info {};
    if (::fstat(handle, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0) return -1;
    const off_t here = ::lseek(handle, 0, SEEK_CUR);
    if (here < 0) return -1;
    if (here >= info.st_size) return 0;
    // This call moves the descriptor's offset, hence the seek back right after it. From offset 1
    // MB in a 10 MB file whose first hole is at 4 MB, the result is 3 MB.
    off_t hole = ::lseek(handle, here, SEEK_HOLE);
    ::lseek(handle, here, SEEK_SET);
    // Where holes cannot be asked for, or the file has grown since fstat, the measured size serves
    // as the end.
    if (hole < 0 || hole > info.st_size) hole = info.st_size;
    return hole - here;
}

std::int64_t THandleStream::Size() {
    struct stat info {};
    if (::fstat(handle_, &info) == 0 && S_ISREG(info.st_mode)) return info.st_size;
    return -1;
}

TFileStream::TFileStream(const std::string& path, unsigned mode) : THandleStream(-1), path_(path) {
    int flags = O_RDONLY;
    // The two lowest bits choose among the open modes. fmCreate has both set and would match
    // neither test below, so it is compared whole.
    if (mode == fmCreate) {
        flags = O_RDWR | O_CREAT | O_TRUNC;
    } else if ((mode & 3) == fmOpenWrite) {
        flags = O_WRONLY;
    } else if ((mode & 3) == fmOpenReadWrite) {
        flags = O_RDWR;
    }
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) {
        // Taken before the message is built, since later calls may change errno.
        const std::string reason = SystemErrorText(errno);
        if (mode == fmCreate) throw EFCreateError("Cannot create file " + path + ": " + reason);
        throw EFOpenError("Cannot open file " + path + ": " + reason);
    }
    struct stat info {};
    // A directory opens for reading without an error, so it is refused here and not at the first
    // read. The descriptor is closed by hand because the destructor does not run when a
    // constructor throws.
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
        // The open error already names the file, so only errors from reading get the path added.
        return file.ReadToEnd();
    } catch (const EReadError& e) {
        throw EReadError("Cannot read file " + path + ": " + e.Message());
    }
}

std::unique_ptr<char[]> ReadFileText(TFileStream& file, std::size_t& length) {
    try {
        return file.ReadText(length);
    } catch (const EReadError& e) {
        throw EReadError("Cannot read file " + file.FileName() + ": " + e.Message());
    }
}

std::string ReadTextFile(const std::string& path) {
    TFileStream file(path, fmOpenRead);
    std::size_t length = 0;
    const std::unique_ptr<char[]> text = ReadFileText(file, length);
    // Copies the text, so for a moment it is held twice.
    return std::string(text.get(), length);
}

}  // namespace classlib
