#include "platform/os/write_batch.h"

#include <cerrno>
#include <random>
#include <unordered_set>

#include "platform/classlib/exceptions.h"

namespace os {

namespace {

[[noreturn]] void Refuse(const std::string& path, const std::string& reason) {
    throw EFileStepError(path, reason);
}

std::string SystemReason(int error) {
    return classlib::SystemErrorText(error);
}

// Whether target already holds bytes, without reading a file whose size tells it does not.
bool Holds(TFileSystem& files, const std::string& target, const TFileInfo& info,
           std::string_view bytes) {
    if (info.Size != bytes.size()) return false;
    try {
        return files.ReadFile(target, bytes.size()) == bytes;
    } catch (const classlib::Exception&) {
        return false;
    }
}

}  // namespace

TWriteBatch::~TWriteBatch() {
    for (const TStaged& staged : staged_) {
        if (staged.Step == TStep::Rename && !staged.Done) files_.Remove(staged.Temporary);
    }
}

std::string TWriteBatch::Stage(const std::string& path, std::string bytes, TLinkRule links) {
    std::string target = path;
    TFileInfo info = files_.Stat(path);
    if (info.Kind == TFileKind::Symlink && links == TLinkRule::Follow) {
        if (info.ResolvedPath.empty()) {
            Refuse(path, "it is a link to " + info.LinkTarget + ", which leads nowhere");
        }
        target = info.ResolvedPath;
        info = files_.Stat(target);
    } else if (info.Kind == TFileKind::Symlink) {
        info = TFileInfo{};  // the link goes; a new file takes its name
    }

    const std::string folder = FolderOf(target);
    const TFileInfo folderInfo = files_.Stat(folder);
    if (folderInfo.TargetKind == TFileKind::Missing) Refuse(path, SystemReason(ENOENT));
    if (folderInfo.TargetKind != TFileKind::Folder) Refuse(path, SystemReason(ENOTDIR));
    if (NameOf(target).size() > files_.NameLimit(folder)) Refuse(path, SystemReason(ENAMETOOLONG));

    TStep step = TStep::Rename;
    std::optional<std::uint32_t> mode;
    switch (info.Kind) {
        case TFileKind::Missing:
            if (!folderInfo.Writable) Refuse(path, SystemReason(EACCES));
            break;
        case TFileKind::Regular:
            if (Holds(files_, target, info, bytes)) {
                step = TStep::Keep;
                break;
            }
            if (!info.Writable) Refuse(path, SystemReason(EACCES));
            // A rename would leave the other names holding the old bytes, or is not allowed.
            if (info.Links > 1 || !folderInfo.Writable) step = TStep::InPlace;
            mode = info.Mode;
            break;
        case TFileKind::CharacterDevice:
            if (!info.Writable) Refuse(path, SystemReason(EACCES));
            step = TStep::InPlace;
            break;
        case TFileKind::Folder:
            Refuse(path, SystemReason(EISDIR));
        default:
            Refuse(path, "it is " + std::string(FileKindText(info.Kind)));
    }

    files_.BeforeWrite(target);
    TStaged staged{target, {}, std::move(bytes), step, group_};
    if (step == TStep::Rename) {
        try {
            staged.Temporary = NewTemporary(folder, staged.Bytes, mode);
        } catch (const EFileStepError& e) {
            Refuse(path, e.Reason());
        }
    }
    staged_.push_back(std::move(staged));
    return target;
}

std::string TWriteBatch::NewTemporary(const std::string& folder, std::string_view bytes,
                                      std::optional<std::uint32_t> mode) {
    static std::mt19937_64 random{std::random_device{}()};
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = ".qvsave-";
        for (int i = 0; i < 8; ++i) name += kDigits[random() % (sizeof kDigits - 1)];
        const std::string path = JoinPath(folder, name);
        if (files_.CreateFile(path, bytes, mode)) return path;
    }
    throw EFileStepError(JoinPath(folder, ".qvsave-"), SystemReason(EEXIST));
}

void TWriteBatch::Barrier() {
    ++group_;
}

void TWriteBatch::PutInPlace(TStaged& staged) {
    try {
        switch (staged.Step) {
            case TStep::Rename:
                files_.Rename(staged.Temporary, staged.Target);
                break;
            case TStep::InPlace:
                files_.WriteInPlace(staged.Target, staged.Bytes);
                break;
            case TStep::Keep:
                break;
        }
    } catch (const EFileStepError& e) {
        throw EFileStepError(staged.Target, e.Reason());
    }
    staged.Done = true;
    files_.AfterWrite(staged.Target, staged.Bytes);
}

void TWriteBatch::Commit() {
    // Every file's data reaches the disk before any name does, so no crash can show a name
    // over a file whose bytes never arrived. Their writeback started as each was written.
    for (const TStaged& staged : staged_) {
        if (staged.Step != TStep::Rename || staged.Done) continue;
        try {
            files_.SyncFile(staged.Temporary);
        } catch (const EFileStepError& e) {
            throw EFileStepError(staged.Target, e.Reason());
        }
    }
    std::size_t next = 0;
    while (next < staged_.size()) {
        const std::size_t group = staged_[next].Group;
        std::vector<std::string> folders;
        std::unordered_set<std::string> seen;
        for (; next < staged_.size() && staged_[next].Group == group; ++next) {
            TStaged& staged = staged_[next];
            if (staged.Done) continue;
            PutInPlace(staged);
            const std::string folder = FolderOf(staged.Target);
            if (staged.Step == TStep::Rename && seen.insert(folder).second) {
                folders.push_back(folder);
            }
        }
        for (const std::string& folder : folders) files_.SyncFolder(folder);
    }
}

bool TWriteBatch::Committed(const std::string& target) const {
    for (const TStaged& staged : staged_) {
        if (staged.Target == target) return staged.Done;
    }
    return false;
}

void TFileSystem::WriteFile(const std::string& path, std::string_view bytes) {
    TWriteBatch batch(*this);
    batch.Stage(path, std::string(bytes));
    batch.Commit();
}

}  // namespace os
