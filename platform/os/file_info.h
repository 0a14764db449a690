// What a name on a file system stands for, as a writer or reader must know it before it opens
// anything: a FIFO opened to be read blocks, a device renamed over is lost.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace os {

enum class TFileKind { Missing, Regular, Folder, Symlink, CharacterDevice, Fifo, Socket, Other };

// "a regular file", "a folder", "a FIFO", ...: for messages that say why a file was refused.
std::string_view FileKindText(TFileKind kind);

struct TFileInfo {
    TFileKind Kind = TFileKind::Missing;  // of the name itself: a link is not followed
    // For a link, the text it holds; empty for any other kind.
    std::string LinkTarget;
    // The absolute path, free of links, of the file the name leads to; empty when it leads
    // nowhere (missing, or a link that dangles).
    std::string ResolvedPath;
    // Of the file the name leads to: the same as Kind but for a link, which is followed.
    TFileKind TargetKind = TFileKind::Missing;
    std::uint64_t Size = 0;   // bytes of the file the name leads to
    std::uint32_t Mode = 0;   // its permission bits (07777)
    std::uint64_t Links = 0;  // its hard links
    // The user may write the file the name leads to; for a folder, make and rename files in it.
    bool Writable = false;
};

}  // namespace os
