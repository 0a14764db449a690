/*
 * Writes a shell script that notes its arguments beside itself, and reads the note back. The two
 * sides share only the name args.txt in the folder, so each expected run needs a fresh folder: an
 * older note would end the wait at once.
 */
#include "support/stand_in_program.h"

#include <sys/stat.h>

#include <QFile>
#include <QTest>

#include "platform/classlib/streams.h"

namespace testing_support {

std::string WriteArgumentRecorder(const TempDir& dir, const std::string& name) {
    const std::string path =
        dir.Write(name,
                  "#!/bin/sh\n"
                  "out=\"$(dirname \"$0\")/args\"\n"
                  "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > "
                  "\"$out.part\"\n"
                  "mv \"$out.part\" \"$out.txt\"\n");
    ::chmod(path.c_str(), 0755);
    return path;
}

std::optional<std::vector<std::string>> RecordedArguments(const TempDir& dir) {
    const std::string file = dir.Path() + "/args.txt";
    // The program runs on its own: its file shows up when it is done, not when it is started.
    if (!QTest::qWaitFor([&file] { return QFile::exists(QString::fromStdString(file)); }, 20000)) {
        return std::nullopt;
    }
    const std::string text = classlib::ReadWholeFile(file);
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Takes only lines that end in LF; an argument that itself holds an LF comes back as several
    // lines.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

}  // namespace testing_support
