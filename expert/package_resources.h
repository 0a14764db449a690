// The resources built into the package: the built-in macro, the icons, the description and
// the version information.
#pragma once

#include <span>

#include "platform/vcl/resources.h"

std::span<const vcl::TResourceEntry> PackageResources();
