// The floor quorvex expand is measured against: the same file read the same way, and every '%'
// and line end in it found with memchr, which is all a scanner must do to each byte. It prints
// the counts, so that the scan cannot be left out.
//
// Usage: preprocessor_scan_baseline FILE
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/classlib/exceptions.h"
#include "platform/classlib/mapped_file.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: preprocessor_scan_baseline FILE\n", stderr);
        return 2;
    }
    try {
        classlib::TMappedFileStream stream(argv[1]);
        const std::string_view text = stream.UnchangingContents();
        const char* at = text.data();
        const char* const end = at + text.size();
        unsigned long lines = 0, percents = 0;
        while (at < end) {
            const auto* lineEnd =
                static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
            const char* const stop = lineEnd ? lineEnd : end;
            while (const auto* percent = static_cast<const char*>(
                       std::memchr(at, '%', static_cast<std::size_t>(stop - at)))) {
                ++percents;
                at = percent + 1;
            }
            ++lines;
            at = stop + 1;
        }
        std::printf("%lu lines, %lu percent signs\n", lines, percents);
        return 0;
    } catch (const classlib::Exception& e) {
        std::fprintf(stderr, "preprocessor_scan_baseline: %s\n", e.Message().c_str());
        return 1;
    }
}
