// A read-only stream over the text of an editor buffer, read through the editor's reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/classlib/streams.h"
#include "platform/ide/editor_interfaces.h"

class TEditReaderStream : public classlib::TStream {
  public:
    // Raises classlib::Exception when the editor's buffer is gone.
    explicit TEditReaderStream(ide::TIEditorInterface& editor);
    // Over a reader of the caller's, which the stream now owns.
    explicit TEditReaderStream(std::unique_ptr<ide::TIEditReader> reader);

    // Asks the reader for at most kReadPiece bytes at a time; a piece that comes back short
    // marks the end of the buffer, so that GetSize need not look for it.
    std::size_t Read(void* buffer, std::size_t count) override;
    // Raises EStreamError "Attempt to write to readonly stream!".
    std::size_t Write(const void* buffer, std::size_t count) override;
    // Moves anywhere, before the start and past the end too: reading there reads nothing. An
    // origin outside the three raises EStreamError "Invalid seek origin, N".
    std::int64_t Seek(std::int64_t offset, classlib::TSeekOrigin origin) override;
    std::int64_t Size() override { return GetSize(); }

    // The number of bytes in the buffer, found once and then kept. The reader's positions are
    // ints, so a buffer that holds a byte at every one of them reads as 2^31 bytes long.
    std::int64_t GetSize();

    static constexpr int kReadPiece = 31744;

  private:
    std::int64_t size_ = -1;  // -1 until known
    std::int64_t position_ = 0;
    std::unique_ptr<ide::TIEditReader> reader_;
};
