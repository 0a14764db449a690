/*
 * Works on paths as text, words the refusals of a read, and answers whether a path leads inside a
 * folder. ReadHeld picks the reason for a refusal and RefuseRead throws it, so that file systems
 * sharing them refuse in the same words. LiesInside sends both its paths through Destination,
 * which takes the answer of Stat where there is one and else follows links and parent folders
 * itself, and then compares the results as text.
 */
#include "platform/os/file_system.h"

#include <filesystem>

#include "platform/classlib/exceptions.h"

namespace os {

std::string_view FileKindText(TFileKind kind) {
    switch (kind) {
        case TFileKind::Missing:
            return "missing";
        case TFileKind::Regular:
            return "a regular file";
        case TFileKind::Folder:
            return "a folder";
        case TFileKind::Symlink:
            return "a symbolic link";
        case TFileKind::CharacterDevice:
            return "a character device";
        case TFileKind::Fifo:
            return "a FIFO";
        case TFileKind::Socket:
            return "a socket";
        case TFileKind::Other:
            // Leaves the switch for the return below it, which also answers a value that is no
            // enumerator.
            break;
    }
    return "not a regular file";
}

void RefuseRead(const std::string& path, const std::string& reason) {
    throw classlib::EReadError("Cannot read file " + path + ": " + reason);
}

std::string KindRefusal(TFileKind kind) {
    return "it is " + std::string(FileKindText(kind));
}

std::string LargerThan(std::size_t limit) {
    return "it is larger than " + std::to_string(limit) + " bytes";
}

std::string ReadHeld(const std::string& path, TFileKind kind, const std::string& data,
                     std::size_t limit) {
    // The kind is judged first, so a folder is refused as a folder whatever the limit; data of
    // exactly limit bytes still passes.
    if (kind != TFileKind::Regular) RefuseRead(path, KindRefusal(kind));
    if (data.size() > limit) RefuseRead(path, LargerThan(limit));
    return data;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    // An empty folder leaves name relative instead of putting it under the root.
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

std::string FolderOf(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    const std::size_t slash = trimmed.rfind('/');
    if (slash == std::string::npos) return ".";
    // For "/a" the only slash is the first character, and the substr below would give an empty
    // string.
    if (slash == 0) return "/";
    return trimmed.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    const std::size_t slash = trimmed.rfind('/');
    // "/a/b/" gives "b"; "/" gives an empty name.
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

namespace {

constexpr std::size_t kTemporarySize = kTemporaryPrefix.size() + 8;

}  // namespace

bool IsTemporaryName(std::string_view name) {
    // The length must match exactly: 8 bytes of prefix and 8 more make 16, and a list's suffix
    // makes 20.
    return (name.size() == kTemporarySize && name.starts_with(kTemporaryPrefix)) ||
           IsNewFileListName(name);
}

bool IsNewFileListName(std::string_view name) {
    return name.size() == kTemporarySize + kNewFileListSuffix.size() &&
           name.starts_with(kTemporaryPrefix) && name.ends_with(kNewFileListSuffix);
}

namespace {

std::string Lexical(const std::string& path) {
    return std::filesystem::absolute(path).lexically_normal().string();
}

// Where path leads, as far as it can be followed: a missing name in the folder its folder
// leads to, a link that dangles by the name it holds.
std::string Destination(TFileSystem& files, const std::string& path, int hops = 0) {
    const TFileInfo info = files.Stat(path);
    if (!info.ResolvedPath.empty()) return info.ResolvedPath;
    const std::string folder = FolderOf(path);
    // A ring of links ends at the hop limit, and the climb through parents ends where FolderOf
    // gives its argument back, at "/" or ".".
    if (hops > 40 || folder == path) return Lexical(path);
    if (info.Kind == TFileKind::Symlink) {
        const std::filesystem::path link(info.LinkTarget);
        const std::string whole =
            link.is_absolute() ? info.LinkTarget : JoinPath(folder, info.LinkTarget);
        return Destination(files, Lexical(whole), hops + 1);
    }
    // With /a a link to /b, the missing /a/new becomes /b/new.
    return JoinPath(Destination(files, folder, hops + 1), NameOf(path));
}

}  // namespace

bool LiesInside(TFileSystem& files, const std::string& path, const std::string& folder) {
    const std::string inside = Destination(files, path);
    std::string root = Destination(files, folder);
    // The closing slash keeps /data2/f from counting as inside /data; /data itself does not count
    // either.
    if (root.empty() || root.back() != '/') root += '/';
    return inside.starts_with(root);
}

}  // namespace os
