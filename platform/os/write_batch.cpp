#include "platform/os/write_batch.h"

#include <algorithm>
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
    const TFolder& folderInfo = FolderFor(folder);
    if (folderInfo.Kind == TFileKind::Missing) Refuse(path, SystemReason(ENOENT));
    if (folderInfo.Kind != TFileKind::Folder) Refuse(path, SystemReason(ENOTDIR));
    if (NameOf(target).size() > folderInfo.NameLimit) Refuse(path, SystemReason(ENAMETOOLONG));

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
            Refuse(path, KindRefusal(info.Kind));
    }

    if (const auto earlier = byTarget_.find(target); earlier != byTarget_.end()) {
        TStaged& before = staged_[earlier->second];
        if (before.Step == TStep::Rename) files_.Remove(before.Temporary);
        before.Step = TStep::Drop;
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
    byTarget_[target] = staged_.size();
    staged_.push_back(std::move(staged));
    return target;
}

const TWriteBatch::TFolder& TWriteBatch::FolderFor(const std::string& folder) {
    const auto known = folders_.find(folder);
    if (known != folders_.end()) return known->second;
    const TFileInfo info = files_.Stat(folder);
    TFolder found{info.TargetKind, info.Writable, 0};
    if (found.Kind == TFileKind::Folder) found.NameLimit = files_.NameLimit(folder);
    return folders_.emplace(folder, found).first->second;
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
            case TStep::Drop:
                return;
        }
    } catch (const EFileStepError& e) {
        throw EFileStepError(staged.Target, e.Reason());
    }
    staged.Done = true;
    files_.AfterWrite(staged.Target, staged.Bytes);
}

void TWriteBatch::Commit() {
    // Every file's data reaches the disk before any name does, so no crash can show a name
    // over a file whose bytes never arrived; all at once, as the disk does that fastest.
    std::vector<std::string> temporaries;
    for (const TStaged& staged : staged_) {
        if (staged.Step == TStep::Rename && !staged.Done) temporaries.push_back(staged.Temporary);
    }
    try {
        files_.SyncFiles(temporaries);
    } catch (const EFileStepError& e) {
        const auto failed = std::find_if(staged_.begin(), staged_.end(), [&e](const TStaged& s) {
            return s.Temporary == e.Path();
        });
        throw EFileStepError(failed == staged_.end() ? e.Path() : failed->Target, e.Reason());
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
    const auto staged = byTarget_.find(target);
    return staged != byTarget_.end() && staged_[staged->second].Done;
}

void TFileSystem::WriteFile(const std::string& path, std::string_view bytes) {
    TWriteBatch batch(*this);
    batch.Stage(path, std::string(bytes));
    batch.Commit();
}

}  // namespace os
