// Any byte string is a project file, read in a folder that holds the files of the projects the
// samples make, all in a file system held in memory. What the reader refuses it refuses with a
// message naming the file; a project it takes writes a project file that reads back as the same
// project.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/classlib/exceptions.h"
#include "platform/ide/project_files.h"
#include "platform/os/memory_file_system.h"

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

const std::string kFolder = "/project";

// The fixture's projects, read once.
os::TMemoryFileSystem& Files() {
    static os::TMemoryFileSystem* const kFiles = [] {
        auto* files = new os::TMemoryFileSystem();
        for (const auto& entry : std::filesystem::directory_iterator(QUORVEX_PROJECT_FIXTURE)) {
            std::ifstream file(entry.path(), std::ios::binary);
            files->Put(kFolder + "/" + entry.path().filename().string(),
                       std::string(std::istreambuf_iterator<char>(file), {}));
        }
        return files;
    }();
    return *kFiles;
}

std::string Put(const std::string& name, std::string_view text) {
    const std::string path = kFolder + "/" + name;
    Files().Put(path, text);
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string path = Put("Fuzz.qvproj", text);
    std::unique_ptr<ide::TProject> project;
    try {
        project = ide::LoadProject(Files(), path);
    } catch (const classlib::Exception& e) {
        Check(e.Message().find(kFolder + "/") != std::string::npos);
        return 0;
    }
    const std::string written = ide::ProjectFileText(*project, project->Units);
    std::unique_ptr<ide::TProject> again;
    try {
        again = ide::LoadProject(Files(), Put("Again.qvproj", written));
    } catch (const classlib::Exception&) {
        Check(false);
    }
    Check(ide::ProjectFileText(*again, again->Units) == written);
    Check(again->Units.size() == project->Units.size());
    return 0;
}
