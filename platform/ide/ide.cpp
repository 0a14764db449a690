#include "platform/ide/ide.h"

#include "platform/vcl/exceptions.h"

namespace ide {

void TIde::NewProject(std::string fileName) {
    project_ = std::make_unique<TProject>(TProject{std::move(fileName)});
}

std::string TIde::GetProjectName() {
    return project_ ? project_->FileName : std::string();
}

int TIde::GetModuleCount() {
    return static_cast<int>(library_.Modules().size());
}

const TInstalledModule& TIde::Module(int index) const {
    if (index < 0 || index >= static_cast<int>(library_.Modules().size())) {
        throw vcl::Exception("Module index out of range (" + std::to_string(index) + ")");
    }
    return library_.Modules()[static_cast<std::size_t>(index)];
}

std::string TIde::GetModuleName(int index) {
    return Module(index).Name;
}

int TIde::GetComponentCount(int moduleIndex) {
    return static_cast<int>(Module(moduleIndex).ComponentClasses.size());
}

std::string TIde::GetComponentName(int moduleIndex, int componentIndex) {
    const std::vector<std::string>& classes = Module(moduleIndex).ComponentClasses;
    if (componentIndex < 0 || componentIndex >= static_cast<int>(classes.size())) {
        throw vcl::Exception("Component index out of range (" + std::to_string(componentIndex) +
                             ")");
    }
    return classes[static_cast<std::size_t>(componentIndex)];
}

}  // namespace ide
