// Byte streams: an abstract TStream and the memory, file and descriptor streams built on it.
// A stream owns only what it allocated itself; a descriptor stream never closes a descriptor
// it was handed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace classlib {

// The most text a stream read into memory may hold: a quarter of the machine's memory, so that
// the text and the larger copy it grows into while it is read fit in half of it.
std::size_t HeldTextLimit();

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
  public:
    virtual ~TStream() = default;

    // Reads up to count bytes; returns how many were read, 0 at the end.
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    // Writes up to count bytes; returns how many were written.
    virtual std::size_t Write(const void* buffer, std::size_t count) = 0;
    // Returns the new position; raises EStreamError when the stream cannot move there.
    virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;
    // Total length in bytes, or -1 when the stream cannot tell (a pipe).
    virtual std::int64_t Size();

    std::int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
    // Like Write, but raises EWriteError unless all count bytes move.
    void WriteBuffer(const void* buffer, std::size_t count);
    void WriteText(std::string_view text) { WriteBuffer(text.data(), text.size()); }
    // Reads from the current position to the end, however the stream learns where that is.
    std::string ReadToEnd();
    // Reads a text from the current position: up to its first NUL or the stream's end, whichever
    // comes first, for a text ends at its first NUL and nothing after that is read. The text is
    // length bytes long, in fresh memory that holds a NUL after it; the memory is not cleared
    // before the read, which for many megabytes would cost as much as the read itself. Raises
    // EReadError when neither a NUL nor the end comes within limit bytes, and when memory runs
    // out before either: input that goes on for ever cannot be held.
    std::unique_ptr<char[]> ReadText(std::size_t& length, std::size_t limit = HeldTextLimit());
    // How many bytes from the position can hold text: those left, and in a file with holes only
    // those before the first, since a hole reads as NULs; -1 when the stream cannot tell.
    virtual std::int64_t TextBound();
    // The whole contents where the stream holds them in memory that this process does not
    // change while the stream lives, so that a reader may use them in place (another process
    // writing into a mapped file can, as it can during any read); otherwise a view with no data.
    virtual std::string_view UnchangingContents() const { return {}; }
};

// The position a seek reaches in a stream of length size from position; raises EStreamError
// before the start. Past the end is allowed: reading there reads nothing.
std::size_t SeekTarget(std::size_t position, std::size_t size, std::int64_t offset,
                       TSeekOrigin origin);

class TMemoryStream : public TStream {
  public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::string contents) : data_(std::move(contents)) {}

    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t Size() override { return static_cast<std::int64_t>(data_.size()); }

  private:
    std::string data_;
    std::size_t position_ = 0;
};

// How many bytes from the current offset of the regular file open on handle come before its
// first hole or its end; -1 when handle is no regular file or one that cannot tell its size
// (the files under /proc say they are empty). Leaves the offset where it was.
std::int64_t BytesBeforeHole(int handle);

// Reads and writes a descriptor it does not own. Seeking works where the descriptor allows it;
// on a pipe only the current position can be asked for or sought to.
class THandleStream : public TStream {
  public:
    explicit THandleStream(int handle) : handle_(handle) {}

    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t Size() override;
    std::int64_t TextBound() override { return BytesBeforeHole(handle_); }

    int Handle() const { return handle_; }

  protected:
    void SetHandle(int handle) { handle_ = handle; }

  private:
    int handle_;
    std::int64_t position_ = 0;  // tracked so that an unseekable descriptor still knows it
};

enum TFileMode : unsigned {
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmCreate = 0xFFFF,  // create or truncate, then read and write
};

// A file opened by path and closed by the destructor. Opening raises EFOpenError (EFCreateError
// for fmCreate) with a message naming the file and the reason.
class TFileStream : public THandleStream {
  public:
    TFileStream(const std::string& path, unsigned mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    const std::string& FileName() const { return path_; }

  private:
    std::string path_;
};

// The whole of a file, raising EFOpenError or EReadError with the file's name on failure.
std::string ReadWholeFile(const std::string& path);
// TStream::ReadText of an open file, its errors naming the file.
std::unique_ptr<char[]> ReadFileText(TFileStream& file, std::size_t& length);
// The text of a file, up to its first NUL (see TStream::ReadText), raising EFOpenError or
// EReadError with the file's name on failure.
std::string ReadTextFile(const std::string& path);

}  // namespace classlib
