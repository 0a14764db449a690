#include "expert/package_module.h"

#include "expert/package_resources.h"
#include "platform/os/module_file.h"

const classlib::TResourceModule& PackageModule() {
    // Any address inside the library names it; this function's own will do.
    static const classlib::TResourceModule module(
        os::ModuleFileName(reinterpret_cast<const void*>(&PackageModule)), PackageResources());
    return module;
}
