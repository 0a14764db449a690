// Fixed version information: the file and product version, and nothing else.
#pragma once

#include <string>
#include <string_view>

// The 52-byte fixed file information record for version "A.B.C.D"; raises std::runtime_error
// for any other text.
std::string VersionInfo(std::string_view version);
