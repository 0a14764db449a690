/*
 * Works on path text alone and never asks the disk, so a path need not exist to be joined, split
 * or stripped.
 */
#include "platform/ide/paths.h"

#include <filesystem>

namespace ide {

std::string FullPathIn(const std::string& folder, const std::string& name) {
    const std::filesystem::path path(name);
    return (path.is_absolute() ? path : std::filesystem::path(folder) / path)
        .lexically_normal()
        .string();
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Only the last suffix goes, so /a/b.tar.gz gives b.tar, and a name such as .cfg gives an empty
// string.
std::string IdentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    return name;
}

}  // namespace ide
