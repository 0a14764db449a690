// Reading a text: it ends at its first NUL or the stream's end, and input with neither, or more
// than memory holds, ends with a read error instead of taking all memory.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>

#include "platform/classlib/exceptions.h"
#include "platform/classlib/mapped_file.h"
#include "platform/classlib/streams.h"
#include "preprocessor/mac.h"
#include "support/process.h"

namespace {

using testing_support::TempDir;

// A stream of unknown length, as a pipe is: head once, then tail over and over; for ever unless
// tail is empty. It counts what it gave, and can claim a length it does not have.
class TGeneratedStream : public classlib::TStream {
  public:
    TGeneratedStream(std::string head, std::string tail, std::int64_t claimedBound = -1)
        : head_(std::move(head)), tail_(std::move(tail)), claimedBound_(claimedBound) {}

    std::size_t Read(void* buffer, std::size_t count) override {
        auto* out = static_cast<char*>(buffer);
        std::size_t done = 0;
        while (done < count) {
            const std::string& part = given_ < head_.size() ? head_ : tail_;
            if (part.empty()) break;
            const std::size_t at =
                given_ < head_.size() ? given_ : (given_ - head_.size()) % tail_.size();
            const std::size_t n = std::min(count - done, part.size() - at);
            std::memcpy(out + done, part.data() + at, n);
            done += n;
            given_ += n;
        }
        return done;
    }
    std::size_t Write(const void*, std::size_t) override { return 0; }
    std::int64_t Seek(std::int64_t, classlib::TSeekOrigin) override {
        return static_cast<std::int64_t>(given_);
    }
    std::int64_t Size() override { return -1; }
    std::int64_t TextBound() override { return claimedBound_; }

    std::size_t Given() const { return given_; }

  private:
    std::string head_;
    std::string tail_;
    std::int64_t claimedBound_;
    std::size_t given_ = 0;
};

TEST(ReadText, EndsAtTheFirstNulOrTheEndOrSaysWhyNot) {
    const std::size_t kLimit = 300000;
    const std::string kLong(kLimit, 'x');  // more than the first block, so the memory grows
    struct Row {
        const char* what;
        std::string head;
        std::string tail;  // repeated for ever
        std::size_t limit;
        std::optional<std::string> text;  // none: a read error
        std::string error;
    };
    const Row rows[] = {
        {"NULs for ever after the text", "hello", std::string(1, '\0'), kLimit, "hello", ""},
        {"a NUL inside a long text", kLong + std::string("\0rest", 5), "", kLimit + 1, kLong, ""},
        {"the end comes at the limit", kLong, "", kLimit, kLong, ""},
        {"one byte past the limit", kLong + "y", "", kLimit, std::nullopt,
         "no NUL and no end within 300000 bytes"},
        {"lines for ever", "", "y\n", kLimit, std::nullopt,
         "no NUL and no end within 300000 bytes: more text than can be held"},
        {"nothing at all", "", "", kLimit, "", ""},
    };
    for (const Row& row : rows) {
        TGeneratedStream stream(row.head, row.tail);
        std::size_t length = 0;
        try {
            const std::unique_ptr<char[]> text = stream.ReadText(length, row.limit);
            ASSERT_TRUE(row.text) << row.what << ": read " << length << " bytes";
            EXPECT_EQ(std::string(text.get(), length), *row.text) << row.what;
            EXPECT_EQ(text[length], '\0') << row.what;
        } catch (const classlib::EReadError& e) {
            ASSERT_FALSE(row.text) << row.what << ": " << e.Message();
            EXPECT_NE(e.Message().find(row.error), std::string::npos) << e.Message();
        }
        // Reading stops within a block of the NUL or the limit, never running on.
        EXPECT_LE(stream.Given(), row.limit + (std::size_t{1} << 20)) << row.what;
    }
}

TEST(ReadText, MemoryThatCannotBeHadIsAReadError) {
    // A length no machine can allocate: the read fails as one that cannot be held, not as an
    // uncaught allocation failure.
    TGeneratedStream stream("text", "", std::int64_t{1} << 62);
    std::size_t length = 0;
    try {
        stream.ReadText(length, SIZE_MAX);
        ADD_FAILURE() << "read " << length << " bytes";
    } catch (const classlib::EReadError& e) {
        EXPECT_EQ(e.Message(), "out of memory after 0 bytes of text with no NUL and no end");
    }
}

TEST(ReadText, FilesAreReadOnlyUpToTheirFirstHole) {
    TempDir dir;
    const std::string path = dir.Write("sparse.mac", "hello");
    std::filesystem::resize_file(path, std::uintmax_t{1} << 32);  // 4 GB, all hole after "hello"
    // What a hole leaves to read is at most the block that holds "hello".
    classlib::TFileStream file(path, classlib::fmOpenRead);
    EXPECT_GT(classlib::BytesBeforeHole(file.Handle()), 4);
    EXPECT_LE(classlib::BytesBeforeHole(file.Handle()), 1 << 20);
    EXPECT_EQ(classlib::ReadTextFile(path), "hello");
    classlib::TMappedFileStream mapped(path);
    EXPECT_LE(mapped.UnchangingContents().size(), std::size_t{1} << 20);
    EXPECT_EQ(ExpandMacro(&mapped, nullptr, nullptr), "hello\r\n\r\n");

    // A file that begins with a hole holds no text at all; one without holes, all of it.
    const std::string hollow = dir.Write("hollow.mac", "");
    std::filesystem::resize_file(hollow, std::uintmax_t{1} << 32);
    EXPECT_EQ(classlib::TMappedFileStream(hollow).UnchangingContents(), "");
    const std::string dense = dir.Write("dense.mac", std::string(100000, 'd'));
    classlib::TFileStream denseFile(dense, classlib::fmOpenRead);
    EXPECT_EQ(classlib::BytesBeforeHole(denseFile.Handle()), 100000);
}

}  // namespace
