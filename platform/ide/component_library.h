// The component classes installed in the IDE, grouped by the module that registers them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ide {

struct TInstalledModule {
    std::string Name;
    std::vector<std::string> ComponentClasses;
};

class TComponentLibrary {
  public:
    // The modules every copy of the IDE comes with.
    static TComponentLibrary Standard();

    void Install(TInstalledModule module) { modules_.push_back(std::move(module)); }
    const std::vector<TInstalledModule>& Modules() const { return modules_; }
    // Whether a module installs the class of that name.
    bool Installs(std::string_view className) const;

  private:
    std::vector<TInstalledModule> modules_;
};

}  // namespace ide
