// A file's contents mapped for reading in place, and the exit when the file shrinks under it.
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/classlib/exceptions.h"
#include "platform/classlib/mapped_file.h"
#include "platform/os/bus_error.h"
#include "preprocessor/mac.h"
#include "support/process.h"

namespace {

using testing_support::TempDir;

// The stream is held to two views of one file: the whole contents as a single block, and the seek
// and read calls of an ordinary stream. Writing is refused with an exception.
TEST(TMappedFileStream, HoldsTheWholeFileInPlaceAndReadsLikeAStream) {
    TempDir dir;
    // The explicit length 15 carries the literal past its inner NUL and takes in its closing NUL
    // too (8 + 2 + 1 + 3 + 1), so the file is 70015 bytes long.
    const std::string contents = std::string("line one\r\n\0two", 15) + std::string(70000, 'x');
    classlib::TMappedFileStream stream(dir.Write("m.mac", contents));
    EXPECT_EQ(stream.UnchangingContents(), contents);
    EXPECT_EQ(stream.Size(), static_cast<std::int64_t>(contents.size()));

    // Offset 10 is just past "line one\r\n", so the next four bytes are the NUL and "two".
    stream.Seek(10, classlib::TSeekOrigin::soBeginning);
    char piece[5] = {};
    EXPECT_EQ(stream.Read(piece, 4), 4u);
    EXPECT_EQ(std::string(piece, 4), std::string("\0two", 4));
    // One byte before the end, a read of four gives the one byte left, and the next gives 0
    // instead of throwing.
    stream.Seek(-1, classlib::TSeekOrigin::soEnd);
    EXPECT_EQ(stream.Read(piece, 4), 1u);
    EXPECT_EQ(stream.Read(piece, 4), 0u);
    EXPECT_THROW(stream.Write("x", 1), classlib::EWriteError);
}

TEST(TMappedFileStream, FilesThatCannotBeMappedAreReadInstead) {
    TempDir dir;
    // Empty files cannot be mapped; files under /proc say they are empty but are not.
    classlib::TMappedFileStream empty(dir.Write("empty.mac", ""));
    EXPECT_EQ(empty.UnchangingContents(), "");
    // A default string_view has a null data pointer, so an empty file must still yield a real
    // address.
    EXPECT_NE(empty.UnchangingContents().data(), nullptr);
    classlib::TMappedFileStream status("/proc/self/status");
    EXPECT_NE(status.UnchangingContents().find("Name:"), std::string_view::npos);
}

TEST(TMappedFileStream, UnopenableFilesRaiseNamingThem) {
    TempDir dir;
    for (const std::string& path : {dir.Path() + "/missing.mac", dir.Path()}) {
        try {
            classlib::TMappedFileStream stream(path);
            // ADD_FAILURE lets the loop go on to the second path, where FAIL would return from the
            // test.
            ADD_FAILURE() << path << " opened";
        } catch (const classlib::EFOpenError& e) {
            EXPECT_NE(e.Message().find(path), std::string::npos) << e.Message();
        }
    }
}

TEST(TMappedFileStream, MacroExpandsFromItInPlace) {
    TempDir dir;
    classlib::TMappedFileStream stream(dir.Write("m.mac", "%%define k v\r\n[%k%]"));
    // The define line leaves none of its text in the output, and %k% becomes v between the
    // brackets.
    EXPECT_EQ(ExpandMacro(&stream, nullptr, nullptr), "[v]\r\n\r\n");
}

TEST(ExitOnBusErrorDeathTest, FileShortenedWhileMappedEndsWithTheMessage) {
    TempDir dir;
    const std::string path = dir.Write("m.mac", std::string(1 << 20, 'a'));
    // The statement runs in a child process, so neither the handler nor the exit touches the other
    // tests. Once the file is cut to 0 bytes, no page of the 1 MiB mapping has file data behind
    // it, and reading one raises SIGBUS. A failed truncate aborts, which is not exit code 1 and so
    // fails the test.
    EXPECT_EXIT(
        {
            os::ExitOnBusError("the file was shortened");
            classlib::TMappedFileStream stream(path);
            if (::truncate(path.c_str(), 0) != 0) std::abort();
            ExpandMacro(&stream, nullptr, nullptr);
        },
        testing::ExitedWithCode(1), "the file was shortened");
}

}  // namespace
