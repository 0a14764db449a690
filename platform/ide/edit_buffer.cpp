/*
 * Changes a buffer's text by keeping whole earlier texts as undo steps, with any deferred edit
 * made or dropped first.
 */
#include "platform/ide/edit_buffer.h"

#include <utility>

namespace ide {

TEditBuffer::TEditBuffer(std::string fileName, std::string text, bool modified)
    : fileName_(std::move(fileName)), text_(std::move(text)), modified_(modified) {
    if (!modified) Disk = TDiskStamp::Of(text_);
}

void TEditBuffer::Replace(std::string text) {
    // The waiting edit is made first, or the undo step would hold the text without it.
    Settle();
    undo_.push_back(std::move(text_));
    text_ = std::move(text);
    modified_ = true;
}

void TEditBuffer::Undo() {
    if (undo_.empty()) return;
    // The waiting edit was meant for the text now being discarded, so it must not be applied to
    // the restored one.
    deferred_ = nullptr;
    text_ = std::move(undo_.back());
    undo_.pop_back();
    modified_ = true;
}

}  // namespace ide
