// The package's own module: the library file it was loaded from and the resources inside it.
#pragma once

#include "platform/classlib/resources.h"

const classlib::TResourceModule& PackageModule();
