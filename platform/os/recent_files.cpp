#include "platform/os/recent_files.h"

#include <optional>

#include "platform/os/settings.h"

namespace os {

namespace {

QString ValueName(int index) {
    return QStringLiteral("recent/file%1").arg(index + 1);
}

}  // namespace

void TRecentFiles::Add(const QString& path) {
    files_.removeAll(path);
    files_.prepend(path);
    while (files_.size() > kMaxFiles) files_.removeLast();
}

void TRecentFiles::Prune(const std::function<bool(const QString&)>& exists) {
    files_.removeIf([&exists](const QString& path) { return !exists(path); });
}

void TRecentFiles::Read() {
    const TSettings settings(application_);
    QStringList files;
    for (int i = 0; i < kMaxFiles; ++i) {
        const std::optional<QString> path = settings.ReadString(ValueName(i));
        if (!path) return;
        if (path->isEmpty()) break;
        files << *path;
    }
    files.removeDuplicates();  // a store edited by hand may name a file twice
    files_ = files;
}

// The slots past the list are emptied, which ends it, so that a shorter list reads back whole.
void TRecentFiles::Write() const {
    TSettings settings(application_);
    for (int i = 0; i < kMaxFiles; ++i)
        settings.WriteString(ValueName(i), i < files_.size() ? files_[i] : QString());
}

}  // namespace os
