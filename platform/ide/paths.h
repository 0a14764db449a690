// The names of files as the IDE reads them: full paths, their folders and the unit names they
// give.
#pragma once

#include <string>

namespace ide {

// name read against folder: itself when it is absolute, else below folder; . and .. resolved.
std::string FullPathIn(const std::string& folder, const std::string& name);
// The folder part of a full path, without its trailing separator.
std::string FolderOf(const std::string& path);
// The file name without its folder and without its last suffix: /a/Unit1.cpp gives Unit1.
std::string IdentOf(const std::string& path);

}  // namespace ide
