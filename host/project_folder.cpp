#include "host/project_folder.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/classlib/exceptions.h"

namespace host {

std::string ProjectFileOf(const std::string& folder) {
    std::error_code error;
    std::vector<std::string> projects;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ide::kProjectFileSuffix && entry.is_regular_file(error)) {
            projects.push_back(std::filesystem::absolute(entry.path()).lexically_normal().string());
        }
    }
    if (projects.size() > 1) {
        std::sort(projects.begin(), projects.end());
        std::string names;
        for (const std::string& project : projects) names += " " + project;
        throw classlib::Exception(folder + " holds more than one project:" + names);
    }
    return projects.empty() ? std::string() : projects.front();
}

std::unique_ptr<ide::TIde> OpenProjectFolder(const std::string& folder, os::TFileSystem& files) {
    files.MakeFolders(folder);
    const std::string project = ProjectFileOf(folder);
    auto ide = std::make_unique<ide::TIde>(folder, files);
    if (!project.empty() && !ide->OpenProject(project)) {
        throw classlib::Exception(project + ": the project cannot be opened");
    }
    return ide;
}

}  // namespace host
