// The IDE stand-in: a small model of the IDE that scripts drive through its tool services.
// It holds the installed component library and the project the user has open, if any.
#pragma once

#include <memory>
#include <string>

#include "platform/ide/component_library.h"
#include "platform/ide/tool_services.h"

namespace ide {

struct TProject {
    std::string FileName;
};

class TIde : public TIToolServices {
  public:
    explicit TIde(TComponentLibrary library = TComponentLibrary::Standard())
        : library_(std::move(library)) {}

    // Makes a new, empty project current, as File > New Project does, closing any other.
    void NewProject(std::string fileName);
    const TProject* Project() const { return project_.get(); }

    std::string GetProjectName() override;
    int GetModuleCount() override;
    std::string GetModuleName(int index) override;
    int GetComponentCount(int moduleIndex) override;
    std::string GetComponentName(int moduleIndex, int componentIndex) override;

  private:
    // Raises vcl::Exception for an index outside the installed modules.
    const TInstalledModule& Module(int index) const;

    TComponentLibrary library_;
    std::unique_ptr<TProject> project_;
};

}  // namespace ide
