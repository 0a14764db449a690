// A text file's contents as a read-only stream, without copying them where the system can map
// the file: the expansion of a large macro then neither copies the file nor clears memory for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/classlib/streams.h"

namespace classlib {

class TMappedFileStream : public TStream {
  public:
    // Maps a regular file up to its first hole, if it has one; reads the text of anything else
    // (a pipe, a file the system reports as empty though it has contents) into memory of its
    // own, up to its first NUL (see TStream::ReadText). Raises EFOpenError or EReadError naming
    // the file.
    // Another process that shortens a mapped file while it is read makes the next access to
    // the lost part raise SIGBUS; os::ExitOnBusError turns that into a message.
    explicit TMappedFileStream(const std::string& path);
    ~TMappedFileStream() override;
    TMappedFileStream(const TMappedFileStream&) = delete;
    TMappedFileStream& operator=(const TMappedFileStream&) = delete;

    std::size_t Read(void* buffer, std::size_t count) override;
    // Raises EWriteError: the stream is read-only.
    std::size_t Write(const void* buffer, std::size_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t Size() override { return static_cast<std::int64_t>(contents_.size()); }
    std::string_view UnchangingContents() const override { return contents_; }

  private:
    void* mapping_ = nullptr;  // null when the contents were read into read_
    std::unique_ptr<char[]> read_;
    std::string_view contents_;
    std::size_t position_ = 0;
};

}  // namespace classlib
