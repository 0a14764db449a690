// quorvex expand -o called in the process, so that its write can fail through the file system.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "host/commands.h"
#include "platform/classlib/streams.h"
#include "platform/os/disk_file_system.h"
#include "platform/os/failing_file_system.h"
#include "support/process.h"

namespace {

// Calls host::ExpandCommand in the test's own process, on a file system whose first write fails,
// and checks that a failed -o ends with status 1 and leaves the old file whole.
TEST(ExpandOutput, AWriteThatFailsLeavesTheFileThatWasThere) {
    testing_support::TempDir dir;
    const std::string target = dir.Write("out.txt", "the old expansion\r\n");
    const std::string macro = dir.Write("m.mac", "the new one\r\n");
    os::TFailingFileSystem files(os::DiskFileSystem());
    files.FailWrite(1);

    testing::internal::CaptureStderr();
    const int status = host::ExpandCommand({"-o", target, macro}, files);
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, "quorvex expand: Cannot write file " + target + ": No space left on device\n");
    // Proves that the planned failure was met, so the status has no other cause.
    EXPECT_THAT(files.Failed(), testing::SizeIs(1));
    EXPECT_EQ(classlib::ReadWholeFile(target), "the old expansion\r\n");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        ++entries;
    }
    // The two are out.txt and m.mac; a third would be a half-written file left behind.
    EXPECT_EQ(entries, 2) << "nothing is left beside the target";
}

}  // namespace
