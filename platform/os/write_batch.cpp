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

// From this many new files of one group in one folder on, the rest are made listed: below it the
// list's own sync and its folder's cost more than the renames saved.
constexpr std::size_t kListedFrom = 16;

// A list is whole when its last line seals all before it: a list cut short by a stop or a
// power cut before it was durable names nothing, as no file of it was made yet.
std::string SealOf(std::string_view names) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const char c : names) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    static const char kHex[] = "0123456789abcdef";
    std::string seal = "#";
    for (int shift = 60; shift >= 0; shift -= 4) seal += kHex[(hash >> shift) & 0xf];
    return seal + "\n";
}

std::string ListText(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += name + "\n";
    return text + SealOf(text);
}

bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos &&
           !IsTemporaryName(name);
}

// The names a list holds, when it is whole; none when it is not, or cannot be read.
std::vector<std::string> ListedNames(TFileSystem& files, const std::string& list) {
    constexpr std::size_t kLimit = std::size_t{64} << 20;
    std::string text;
    try {
        text = files.ReadFile(list, kLimit);
    } catch (const classlib::Exception&) {
        return {};
    }
    if (text.empty() || text.back() != '\n') return {};
    const std::size_t sealAt = text.rfind('\n', text.size() - 2) + 1;  // npos + 1: the first line
    const std::string_view names = std::string_view(text).substr(0, sealAt);
    if (text.compare(sealAt, std::string::npos, SealOf(names)) != 0) return {};
    std::vector<std::string> listed;
    for (std::size_t at = 0; at < names.size();) {
        const std::size_t end = names.find('\n', at);
        const std::string_view name = names.substr(at, end - at);
        if (IsPlainName(name)) listed.emplace_back(name);
        at = end + 1;
    }
    return listed;
}

}  // namespace

TWriteBatch::~TWriteBatch() {
    for (const TStaged& staged : staged_) {
        if (staged.Done) continue;
        if (staged.Step == TStep::Rename) files_.Remove(staged.Temporary);
        if (staged.Made) files_.Remove(staged.Target);
    }
    // Last, so that a stop in between leaves the list of what is still there.
    for (const std::string& list : lists_) files_.Remove(list);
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
    TFolder& folderInfo = FolderFor(folder);
    if (folderInfo.Kind == TFileKind::Missing) Refuse(path, SystemReason(ENOENT));
    if (folderInfo.Kind != TFileKind::Folder) Refuse(path, SystemReason(ENOTDIR));
    if (NameOf(target).size() > folderInfo.NameLimit) Refuse(path, SystemReason(ENAMETOOLONG));

    TStep step = TStep::Rename;
    std::optional<std::uint32_t> mode;
    switch (info.Kind) {
        case TFileKind::Missing:
            if (!folderInfo.Writable) Refuse(path, SystemReason(EACCES));
            if (Listed(folderInfo, folder, NameOf(target))) step = TStep::Listed;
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

TWriteBatch::TFolder& TWriteBatch::FolderFor(const std::string& folder) {
    const auto known = folders_.find(folder);
    if (known != folders_.end()) return known->second;
    const TFileInfo info = files_.Stat(folder);
    TFolder found{info.TargetKind, info.Writable, 0};
    if (found.Kind == TFileKind::Folder) found.NameLimit = files_.NameLimit(folder);
    return folders_.emplace(folder, found).first->second;
}

bool TWriteBatch::Listed(TFolder& folderInfo, const std::string& folder, const std::string& name) {
    if (folderInfo.NewFilesOf != group_) {
        folderInfo.NewFilesOf = group_;
        folderInfo.NewFiles = 0;
    }
    ++folderInfo.NewFiles;
    // A name with a line end cannot stand on a list.
    return folderInfo.NewFiles >= kListedFrom && listFolders_.contains(folder) &&
           name.find('\n') == std::string::npos &&
           folderInfo.NameLimit >= kTemporaryPrefix.size() + 8 + kNewFileListSuffix.size();
}

std::string TWriteBatch::NewTemporary(const std::string& folder, std::string_view bytes,
                                      std::optional<std::uint32_t> mode, std::string_view suffix) {
    static std::mt19937_64 random{std::random_device{}()};
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name(kTemporaryPrefix);
        for (int i = 0; i < 8; ++i) name += kDigits[random() % (sizeof kDigits - 1)];
        name += suffix;
        const std::string path = JoinPath(folder, name);
        if (files_.CreateFile(path, bytes, mode)) return path;
    }
    throw EFileStepError(JoinPath(folder, std::string(kTemporaryPrefix)), SystemReason(EEXIST));
}

void TWriteBatch::MakeListed(std::size_t from, std::size_t to) {
    std::vector<std::string> folders;  // in the order first staged, so that steps come in order
    std::unordered_map<std::string, std::vector<TStaged*>> byFolder;
    for (std::size_t i = from; i < to; ++i) {
        TStaged& staged = staged_[i];
        if (staged.Step != TStep::Listed) continue;
        auto& inFolder = byFolder[FolderOf(staged.Target)];
        if (inFolder.empty()) folders.push_back(FolderOf(staged.Target));
        inFolder.push_back(&staged);
    }
    for (const std::string& folder : folders) {
        const std::vector<TStaged*>& listed = byFolder[folder];
        std::vector<std::string> names;
        for (const TStaged* staged : listed) names.push_back(NameOf(staged->Target));
        try {
            lists_.push_back(
                NewTemporary(folder, ListText(names), std::nullopt, kNewFileListSuffix));
            files_.SyncFile(lists_.back());
            files_.SyncFolder(folder);
        } catch (const EFileStepError& e) {
            throw EFileStepError(listed.front()->Target, e.Reason());
        }
        for (TStaged* staged : listed) {
            try {
                // Taken since it was staged: someone else's file, not to be replaced.
                if (!files_.CreateFile(staged->Target, staged->Bytes, std::nullopt)) {
                    Refuse(staged->Target, SystemReason(EEXIST));
                }
            } catch (const EFileStepError& e) {
                throw EFileStepError(staged->Target, e.Reason());
            }
            staged->Made = true;
        }
    }
}

void TWriteBatch::SyncWritten(const std::vector<std::string>& paths) {
    try {
        files_.SyncFiles(paths);
    } catch (const EFileStepError& e) {
        const auto failed = std::find_if(staged_.begin(), staged_.end(), [&e](const TStaged& s) {
            return s.Temporary == e.Path() || (s.Made && s.Target == e.Path());
        });
        throw EFileStepError(failed == staged_.end() ? e.Path() : failed->Target, e.Reason());
    }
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
            case TStep::Listed:  // made under its name already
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
    std::size_t next = 0;
    while (next < staged_.size()) {
        const std::size_t group = staged_[next].Group;
        std::size_t end = next;
        while (end < staged_.size() && staged_[end].Group == group) ++end;

        MakeListed(next, end);
        std::vector<std::string> written;
        for (std::size_t i = next; i < end; ++i) {
            if (staged_[i].Made && !staged_[i].Done) written.push_back(staged_[i].Target);
        }
        // Every file's data reaches the disk before any name shows it (or, for a file made
        // under its own name, before its list goes), so no crash can leave a name over a file
        // whose bytes never arrived; all at once, as the disk does that fastest.
        if (next == 0) {
            for (const TStaged& staged : staged_) {
                if (staged.Step == TStep::Rename && !staged.Done) {
                    written.push_back(staged.Temporary);
                }
            }
        }
        if (!written.empty()) SyncWritten(written);
        // The files listed are whole now: what the list told is no longer needed, and must go
        // before the next group can name them, or the next writer would remove them.
        while (!lists_.empty()) {
            if (!files_.Remove(lists_.back())) {
                throw EFileStepError(lists_.back(),
                                     "the list of the new files could not be removed");
            }
            lists_.pop_back();
        }

        std::vector<std::string> folders;
        std::unordered_set<std::string> seen;
        for (; next < end; ++next) {
            TStaged& staged = staged_[next];
            if (staged.Done) continue;
            PutInPlace(staged);
            const std::string folder = FolderOf(staged.Target);
            if ((staged.Step == TStep::Rename || staged.Step == TStep::Listed) &&
                seen.insert(folder).second) {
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

void RemoveLeftovers(TFileSystem& files, const std::string& folder) {
    std::vector<std::string> names;
    try {
        names = files.ListFolder(folder);
    } catch (const classlib::Exception&) {
        return;
    }
    std::vector<std::string> lists;
    bool removedListed = false;
    for (const std::string& name : names) {
        if (!IsTemporaryName(name)) continue;
        const std::string path = JoinPath(folder, name);
        if (!IsNewFileListName(name)) {
            files.Remove(path);
            continue;
        }
        lists.push_back(path);
        for (const std::string& listed : ListedNames(files, path)) {
            const std::string made = JoinPath(folder, listed);
            if (files.Stat(made).Kind == TFileKind::Regular && files.Remove(made)) {
                removedListed = true;
            }
        }
    }
    // A list goes only once what it names is gone for good, so that a crash here leaves it.
    if (removedListed) {
        try {
            files.SyncFolder(folder);
        } catch (const EFileStepError&) {
            return;
        }
    }
    for (const std::string& list : lists) files.Remove(list);
}

void TFileSystem::WriteFile(const std::string& path, std::string_view bytes) {
    TWriteBatch batch(*this);
    batch.Stage(path, std::string(bytes));
    batch.Commit();
}

}  // namespace os
