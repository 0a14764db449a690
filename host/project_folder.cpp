#include "host/project_folder.h"

#include <string>
#include <vector>

#include "platform/classlib/exceptions.h"
#include "platform/ide/project_files.h"

namespace host {

std::unique_ptr<ide::TIde> OpenProjectFolder(const std::string& folder, os::TFileSystem& files) {
    files.MakeFolders(folder);
    auto ide = std::make_unique<ide::TIde>(folder, files);
    ide->NameWriter("quorvex run");
    const std::vector<std::string> projects = ide::ProjectFilesIn(files, folder);
    if (projects.size() > 1) {
        std::string names;
        for (const std::string& project : projects) names += " " + project;
        throw classlib::Exception(folder + " holds more than one project:" + names);
    }
    // By its name alone: the IDE reads it against the folder it was given. A project another
    // writer has is refused, not waited for: the other could be a window left open for days.
    if (!projects.empty() && !ide->OpenProject(os::NameOf(projects.front()))) {
        throw classlib::Exception(projects.front() + ": the project cannot be opened");
    }
    return ide;
}

}  // namespace host
