// The stops of the scan, and the end of the text at its first NUL, wherever that NUL falls
// against the steps the search takes: inside a vector, at a vector's edge, in the bytes after
// the last whole vector.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/classlib/mapped_file.h"
#include "preprocessor/mac.h"
#include "preprocessor/stop_finder.h"
#include "support/process.h"

namespace {

// The samples, one after another, repeated until the text is some thousands of vectors long.
const std::string& SampleText() {
    static const std::string text = [] {
        std::string samples;
        for (const auto& entry : std::filesystem::directory_iterator(SAMPLES_DIR)) {
            if (entry.path().extension() != ".mac") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            samples.append(std::istreambuf_iterator<char>(in), {});
        }
        std::string repeated;
        while (repeated.size() < 48 * 1024) repeated += samples;
        return repeated;
    }();
    return text;
}

// Where a NUL is put: none, each edge of a vector step, the start of a line of plain text and
// of a line of directives, and the last bytes.
std::vector<std::size_t> NulPositions() {
    const std::string& text = SampleText();
    const std::size_t size = text.size();
    std::size_t plainLine = text.find('\n');
    while (text[plainLine + 1] == '%' || text[plainLine + 1] == '\n')
        plainLine = text.find('\n', plainLine + 1);
    const std::size_t directiveLine = text.find("\n%%");
    std::vector<std::size_t> positions = {0, 1, 15, 16, 17, 31, 32, 33, 4095, 4096, 4097};
    positions.insert(positions.end(), {plainLine + 1, directiveLine + 1, size - 17, size - 16,
                                       size - 1, std::string::npos});
    return positions;
}

std::string WithNulAt(std::size_t position) {
    std::string text = SampleText();
    if (position != std::string::npos) text[position] = '\0';
    return text;
}

// The first '%' or LF at or after from, before end, or end: what the finder must answer.
std::size_t NextStop(const std::string& text, std::size_t from, std::size_t end) {
    while (from < end && text[from] != '%' && text[from] != '\n') ++from;
    return std::min(from, end);
}

TEST(StopFinder, FindsEveryPercentAndLineEndBeforeTheFirstNul) {
    ASSERT_NE(SampleText().find('%'), std::string::npos) << "the samples must hold references";
    for (const std::size_t nul : NulPositions()) {
        const std::string text = WithNulAt(nul);
        const std::size_t end = std::min(nul, text.size());
        // The scan asks again one byte past a stop, or two past the first '%' of "%%": it
        // never steps over anything else, so never over a NUL.
        for (const bool overPairs : {false, true}) {
            SCOPED_TRACE("NUL at " + std::to_string(nul) + (overPairs ? ", over %%" : ""));
            const auto after = [&](std::size_t at) {
                const bool pair =
                    overPairs && text[at] == '%' && at + 1 < text.size() && text[at + 1] == '%';
                return at + (pair ? 2 : 1);
            };
            std::vector<std::size_t> expected, found;
            for (std::size_t at = NextStop(text, 0, end); at != end;
                 at = NextStop(text, after(at), end)) {
                expected.push_back(at);
            }
            TStopFinder finder(text);
            for (std::size_t at = finder.Next(0); at != finder.End(); at = finder.Next(after(at))) {
                found.push_back(at);
            }
            EXPECT_EQ(found, expected);
            EXPECT_EQ(finder.End(), end);
        }
    }
}

std::string Expand(const std::string& text) {
    classlib::TMemoryStream stream(text);
    return ExpandMacro(&stream, nullptr, nullptr);
}

// Through a file mapped in place, as quorvex expand reads one: a stream that is read in is cut
// at its first NUL before the scan sees it.
std::string ExpandFile(const std::string& text) {
    testing_support::TempDir dir;
    classlib::TMappedFileStream stream(dir.Write("m.mac", text));
    return ExpandMacro(&stream, nullptr, nullptr);
}

TEST(StopFinder, MacroEndsAtItsFirstNulWhereverItFalls) {
    for (const std::size_t nul : NulPositions()) {
        if (nul == std::string::npos) continue;
        SCOPED_TRACE("NUL at " + std::to_string(nul));
        EXPECT_EQ(ExpandFile(WithNulAt(nul)), Expand(SampleText().substr(0, nul)));
    }
}

}  // namespace
