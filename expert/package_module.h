// The package's own module: the library file it was loaded from, the resources inside it, and
// the files it finds relative to it.
#pragma once

#include <string>

#include "platform/classlib/resources.h"

const classlib::TResourceModule& PackageModule();

// The folder of the macro files the package ships, which its chooser lists.
std::string PackageMacroFolder();

// The chooser's module, beside the package.
std::string ChooserModulePath();
