// Any byte string is a project file, read in a folder that holds the files of the projects the
// samples make. What the reader refuses it refuses with a message naming the file; a project it
// takes writes a project file that reads back as the same project.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/classlib/exceptions.h"
#include "platform/ide/project_files.h"

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

// A copy of the fixture's projects for the whole run, removed at its end.
const std::string& Folder() {
    static const struct TFolder {
        std::string Path;
        TFolder() {
            std::string pattern = std::filesystem::temp_directory_path() / "project-fuzz-XXXXXX";
            if (!mkdtemp(pattern.data())) std::abort();
            Path = pattern;
            for (const auto& entry : std::filesystem::directory_iterator(QUORVEX_PROJECT_FIXTURE)) {
                std::filesystem::copy_file(entry.path(), Path / entry.path().filename());
            }
        }
        ~TFolder() { std::filesystem::remove_all(Path); }
    } kFolder;
    return kFolder.Path;
}

std::string Write(const std::string& name, std::string_view text) {
    const std::string path = Folder() + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Names reach only the fixture's folder: a path may lead anywhere on the machine, to a
    // device or a pipe that never ends.
    if (text.find('/') != std::string_view::npos) return 0;
    const std::string path = Write("Fuzz.qvproj", text);
    std::unique_ptr<ide::TProject> project;
    try {
        project = ide::LoadProject(path);
    } catch (const classlib::Exception& e) {
        Check(e.Message().find(Folder()) != std::string::npos);
        return 0;
    }
    const std::string written = ide::ProjectFileText(*project);
    std::unique_ptr<ide::TProject> again;
    try {
        again = ide::LoadProject(Write("Again.qvproj", written));
    } catch (const classlib::Exception&) {
        Check(false);
    }
    Check(ide::ProjectFileText(*again) == written);
    Check(again->Units.size() == project->Units.size());
    return 0;
}
