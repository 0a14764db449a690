// The read-only stream over an editor buffer: its size search, its reads in pieces, its seeks
// and its refusals.
#include "editoradapters/edit_reader_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/classlib/exceptions.h"
#include "support/editor_fixture.h"

namespace {

using classlib::TSeekOrigin;

// The stream takes ownership of its reader, so a test can't look inside the reader later. The
// counts live here instead, and the test holds them by value.
struct ReaderLog {
    int Calls = 0;
    // The largest count asked for, not the largest returned. It is taken before the range check,
    // so a probe past the end counts as well.
    int LargestPiece = 0;
};

// A buffer of any length that stores nothing: the byte at each offset is worked out from the
// offset, and the stream's calls are logged.
class ArithmeticReader : public ide::TIEditReader {
  public:
    // The log is held by reference and must outlive the stream that owns this reader. The tests
    // therefore declare the log first.
    ArithmeticReader(std::int64_t size, ReaderLog& log) : size_(size), log_(log) {}

    // The offset must not be negative, or the remainder would leave the letters. Offset 31744
    // gives 'y' (31744 % 26 is 24), so a piece copied from the wrong place shows up as a wrong
    // letter.
    static char ByteAt(std::int64_t offset) { return static_cast<char>('a' + offset % 26); }

    int GetText(int position, char* buffer, int count) override {
        ++log_.Calls;
        log_.LargestPiece = std::max(log_.LargestPiece, count);
        // Nothing is written for a position at or past the end; zero bytes is the answer the size
        // search depends on.
        if (position < 0 || count <= 0 || position >= size_) return 0;
        // Worked out in 64 bits, since the rest of a three-gigabyte buffer doesn't fit an int.
        // Once limited by count it does, which makes the cast below lossless.
        const std::int64_t length = std::min<std::int64_t>(count, size_ - position);
        for (std::int64_t i = 0; i < length; ++i) buffer[i] = ByteAt(position + i);
        return static_cast<int>(length);
    }

  private:
    std::int64_t size_;
    ReaderLog& log_;
};

TEditReaderStream StreamOver(std::int64_t size, ReaderLog& log) {
    return TEditReaderStream(std::make_unique<ArithmeticReader>(size, log));
}

TEST(TEditReaderStream, SizeSearchFindsTheEndOfBuffersUpToAndPastTwoGigabytes) {
    constexpr std::int64_t kGigabyte = std::int64_t{1} << 30;
    // The reader takes its position as an int, so positions 0 to INT_MAX can be asked for:
    // 2147483648 bytes. The sum is widened first because INT_MAX + 1 would overflow an int.
    constexpr std::int64_t kEveryReaderPosition = std::int64_t{INT_MAX} + 1;
    struct Case {
        std::int64_t size;
        std::int64_t expected;
    };
    // The sizes lie on and beside powers of two and the int limit, where a search by halving goes
    // wrong by one. The three-gigabyte buffer answers at every position an int can hold, so its
    // size comes out as 2147483648.
    const Case cases[] = {
        {0, 0},
        {1, 1},
        {31744, 31744},
        {kGigabyte, kGigabyte},
        {kGigabyte + 1, kGigabyte + 1},
        {kGigabyte * 3 / 2, kGigabyte * 3 / 2},
        {INT_MAX - 1, INT_MAX - 1},
        {INT_MAX, INT_MAX},
        {kGigabyte * 3, kEveryReaderPosition},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        ReaderLog log;
        TEditReaderStream stream = StreamOver(c.size, log);
        EXPECT_EQ(stream.GetSize(), c.expected);
        // Halving 2^31 positions takes 31 steps, so 32 calls leave one to spare. A search that
        // walks through the buffer would fail here.
        EXPECT_LE(log.Calls, 32);
        // Exactly 1 also proves that the empty buffer was probed at least once, as an unused log
        // would show 0.
        EXPECT_EQ(log.LargestPiece, 1);
        const int calls = log.Calls;
        EXPECT_EQ(stream.Size(), c.expected);
        EXPECT_EQ(log.Calls, calls) << "the size was looked for twice";
    }
}

TEST(TEditReaderStream, ReadsInPiecesAndAShortPieceFixesTheSize) {
    ReaderLog log;
    TEditReaderStream stream = StreamOver(100000, log);
    // The buffer is 50000 bytes longer than the text and filled with a mark, so a write past the
    // bytes reported would be seen at index 100000.
    std::vector<char> bytes(150000, '?');
    ASSERT_EQ(stream.Read(bytes.data(), bytes.size()), 100000u);
    EXPECT_EQ(log.LargestPiece, TEditReaderStream::kReadPiece);
    EXPECT_EQ(bytes[0], 'a');
    EXPECT_EQ(bytes[31744], ArithmeticReader::ByteAt(31744));
    EXPECT_EQ(bytes[99999], ArithmeticReader::ByteAt(99999));
    EXPECT_EQ(bytes[100000], '?');
    EXPECT_EQ(stream.Position(), 100000);

    const int calls = log.Calls;
    // A seek from the end needs the size. The read has already met a piece shorter than it asked
    // for, which places the end at 100000 without another probe.
    EXPECT_EQ(stream.Seek(0, TSeekOrigin::soEnd), 100000);
    EXPECT_EQ(log.Calls, calls) << "the short piece should have told the size";
}

TEST(TEditReaderStream, WholePiecesTellNothingOfTheSize) {
    constexpr int kPiece = TEditReaderStream::kReadPiece;
    ReaderLog log;
    TEditReaderStream stream = StreamOver(3 * kPiece, log);
    // Room for two of the three pieces, so the read stops at a piece boundary with text still to
    // come. Taking that position for the end would give a size of 2 * kPiece.
    std::vector<char> bytes(2 * kPiece);
    ASSERT_EQ(stream.Read(bytes.data(), bytes.size()), bytes.size());
    EXPECT_EQ(stream.GetSize(), 3 * kPiece);
}

TEST(TEditReaderStream, SeeksFromEachOriginWithoutARangeCheck) {
    ReaderLog log;
    TEditReaderStream stream = StreamOver(10, log);
    struct Step {
        std::int64_t offset;
        TSeekOrigin origin;
        std::int64_t position;
        std::string next;  // the next three bytes from there
    };
    // The steps share one stream and their order matters. Reading "def" from 3 leaves the position
    // at 6, so -2 from the current position gives 4.
    const Step steps[] = {
        {0, TSeekOrigin::soEnd, 10, ""},
        {3, TSeekOrigin::soBeginning, 3, "def"},
        {-2, TSeekOrigin::soCurrent, 4, "efg"},
        {-3, TSeekOrigin::soEnd, 7, "hij"},
        {-20, TSeekOrigin::soBeginning, -20, ""},
        {5, TSeekOrigin::soEnd, 15, ""},
        {INT64_MAX, TSeekOrigin::soBeginning, INT64_MAX, ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.offset) + " from " + std::to_string(int(s.origin)));
        EXPECT_EQ(stream.Seek(s.offset, s.origin), s.position);
        char bytes[3];
        // Outside the ten bytes the read returns 0 and does not throw, even at positions an int
        // can't hold.
        const std::size_t got = stream.Read(bytes, 3);
        EXPECT_EQ(std::string(bytes, got), s.next);
    }
    // The empty read left the position at INT64_MAX, so one more would overflow. The seek must
    // throw and leave the position alone.
    EXPECT_THROW(stream.Seek(1, TSeekOrigin::soCurrent), classlib::EStreamError);
    EXPECT_EQ(stream.Position(), INT64_MAX);
}

TEST(TEditReaderStream, RefusesAnUnknownOriginAndEveryWrite) {
    ReaderLog log;
    TEditReaderStream stream = StreamOver(10, log);
    // A position other than 0 makes it visible if the refused seek below moves the stream.
    stream.Seek(3, TSeekOrigin::soBeginning);
    try {
        stream.Seek(0, static_cast<TSeekOrigin>(7));
        FAIL() << "origin 7 was taken";
    } catch (const classlib::EStreamError& e) {
        EXPECT_EQ(e.Message(), "Invalid seek origin, 7");
    }
    EXPECT_EQ(stream.Position(), 3);
    try {
        stream.Write("x", 1);
        FAIL() << "a write went through";
    } catch (const classlib::EStreamError& e) {
        EXPECT_EQ(e.Message(), "Attempt to write to readonly stream!");
    }
}

class EditReaderStreamTest : public EditorTest {};

TEST_F(EditReaderStreamTest, ReadsTheEditorsBufferAndRefusesAClosedOne) {
    Open("");
    EXPECT_EQ(TEditReaderStream(*Editor).GetSize(), 0);
    std::string text(70000, 'x');
    text[0] = '<';
    text.back() = '>';
    Open(text);
    EXPECT_EQ(TEditReaderStream(*Editor).ReadToEnd(), text);

    Buffer.reset();
    try {
        // The constructor is the one call in this block, so the refusal must come from it and not
        // from a later read.
        TEditReaderStream stream(*Editor);
        FAIL() << "a stream over nothing";
    } catch (const classlib::Exception& e) {
        EXPECT_EQ(e.Message(), "The editor's buffer is closed");
    }
}

}  // namespace
