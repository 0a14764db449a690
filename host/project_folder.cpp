#include "host/project_folder.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/classlib/exceptions.h"

namespace host {

std::unique_ptr<ide::TIde> OpenProjectFolder(const std::string& folder, os::TFileSystem& files) {
    files.MakeFolders(folder);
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
    auto ide = std::make_unique<ide::TIde>(folder, files);
    if (!projects.empty() && !ide->OpenProject(projects.front())) {
        throw classlib::Exception(projects.front() + ": the project cannot be opened");
    }
    return ide;
}

}  // namespace host
