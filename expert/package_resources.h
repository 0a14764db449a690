// The resources built into the package: the built-in macro, the icons, the description and
// the version information.
#pragma once

#include <span>

#include "platform/classlib/resources.h"

std::span<const classlib::TResourceEntry> PackageResources();
