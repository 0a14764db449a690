/*
 * Keeps a record for a path at its first write and judges later writes against it. BeforeWrite
 * notes whether something was there and what it held; AfterWrite needs that record to set the
 * outcome. Changes lists the records that reached AfterWrite, so a write that failed midway stays
 * out.
 */
#include "platform/os/comparing_file_system.h"

#include "platform/classlib/exceptions.h"

namespace os {

std::string_view WriteOutcomeName(TWriteOutcome outcome) {
    switch (outcome) {
        case TWriteOutcome::Create:
            return "create";
        case TWriteOutcome::Overwrite:
            return "overwrite";
        case TWriteOutcome::Identical:
            return "identical";
    }
    return {};
}

void TComparingFileSystem::BeforeWrite(const std::string& target) {
    TForwardingFileSystem::BeforeWrite(target);
    if (index_.contains(target)) return;
    TWritten first;
    first.Path = target;
    const TFileInfo info = Stat(target);
    first.Existed = info.Kind != TFileKind::Missing;
    // Only a regular file is read: a device or a FIFO would give no end, or block.
    if (info.Kind == TFileKind::Regular) {
        // If the read fails, Before stays unset, and an unset value equals no bytes, not even an
        // empty string: the write then counts as Overwrite.
        try {
            first.Before = ReadFile(target, kKeptLimit);
        } catch (const classlib::Exception&) {
        }
    }
    index_.emplace(target, written_.size());
    written_.push_back(std::move(first));
}

void TComparingFileSystem::AfterWrite(const std::string& target, std::string_view bytes) {
    TForwardingFileSystem::AfterWrite(target, bytes);
    const auto known = index_.find(target);
    if (known == index_.end()) return;
    TWritten& written = written_[known->second];
    written.Done = true;
    // Judged anew after each write: a file that held A, then got B and then A again, ends as
    // Identical.
    if (written.Existed) {
        written.Outcome =
            written.Before == bytes ? TWriteOutcome::Identical : TWriteOutcome::Overwrite;
    }
}

std::vector<TFileChange> TComparingFileSystem::Changes() const {
    std::vector<TFileChange> changes;
    for (const TWritten& written : written_) {
        if (written.Done) changes.push_back({written.Path, written.Outcome});
    }
    return changes;
}

}  // namespace os
