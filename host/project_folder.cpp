#include "host/project_folder.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/classlib/exceptions.h"
#include "platform/ide/project_files.h"
#include "platform/os/disk_file_system.h"

namespace host {

namespace {

std::string OnlyProjectIn(const std::string& folder, os::TFileSystem& files) {
    const std::vector<std::string> projects = ide::ProjectFilesIn(files, folder);
    if (projects.size() > 1) {
        std::string names;
        for (const std::string& project : projects) names += " " + project;
        throw classlib::Exception(folder + " holds more than one project:" + names);
    }
    return projects.empty() ? std::string() : projects.front();
}

}  // namespace

std::string ProjectFileOf(const std::string& folder) {
    const std::string project = OnlyProjectIn(folder, os::DiskFileSystem());
    return project.empty() ? project
                           : std::filesystem::absolute(project).lexically_normal().string();
}

std::unique_ptr<ide::TIde> OpenProjectFolder(const std::string& folder, os::TFileSystem& files) {
    files.MakeFolders(folder);
    auto ide = std::make_unique<ide::TIde>(folder, files);
    ide->NameWriter("quorvex run");
    // What a save cut short left goes under the folder's lock, also where it never came to
    // a project file; a folder without such files is not touched.
    const std::vector<std::string> names = files.ListFolder(folder);
    if (std::any_of(names.begin(), names.end(), os::IsTemporaryName)) {
        os::TLockHolder holder;
        // The IDE reads a folder name against its own folder, which this one already is.
        if (!ide->TakeFolder(".", holder)) {
            throw classlib::Exception("the project in " + folder + " is being written by " +
                                      ide::WriterText(holder));
        }
    }
    const std::string project = OnlyProjectIn(folder, files);
    // By its name alone: the IDE reads it against the folder it was given. A project another
    // writer has is refused, not waited for: the other could be a window left open for days.
    if (!project.empty() && !ide->OpenProject(os::NameOf(project))) {
        throw classlib::Exception(project + ": the project cannot be opened");
    }
    return ide;
}

}  // namespace host
