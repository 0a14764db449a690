#include "expert/package_module.h"

#include <filesystem>

#include "expert/package_resources.h"
#include "platform/os/module_file.h"

namespace {

// The build tree is laid out as the installed tree, so one path relative to the package serves
// both.
std::string BesidePackage(const char* relative) {
    const std::filesystem::path package(PackageModule().FileName());
    return (package.parent_path() / relative).lexically_normal().string();
}

}  // namespace

const classlib::TResourceModule& PackageModule() {
    // Any address inside the library names it; this function's own will do.
    static const classlib::TResourceModule module(
        os::ModuleFileName(reinterpret_cast<const void*>(&PackageModule)), PackageResources());
    return module;
}

std::string PackageMacroFolder() {
    return BesidePackage(QUORVEX_MACROS_FROM_PACKAGE);
}

std::string ChooserModulePath() {
    return BesidePackage(QUORVEX_CHOOSER_FILE);
}
