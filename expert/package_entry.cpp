/*
 * Lends the host's services and the package's own module to the engine for one run, and catches
 * nothing.
 */
#include "platform/ide/package_entry.h"

#include "engine/zedodir.h"
#include "expert/package_module.h"

void QuorvexRunMacro(const ide::TPackageServices* services, const char* macroName,
                     const classlib::TStringList* values) {
    const TEngineHost host{services->UI, services->ToolServices, &PackageModule(), services->Files};
    RunMacro(host, macroName, macroName, values);
}
