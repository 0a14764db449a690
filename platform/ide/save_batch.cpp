#include "platform/ide/save_batch.h"

#include <algorithm>

#include "platform/classlib/exceptions.h"

namespace ide {

bool TSaveBatch::Stage(const std::string& path, std::string bytes, std::function<void()> saved,
                       os::TLinkRule links) {
    try {
        staged_.push_back({path, batch_.Stage(path, std::move(bytes), links), std::move(saved)});
        return true;
    } catch (const classlib::Exception& e) {
        Fail(path, e.Message());
        return false;
    }
}

void TSaveBatch::Commit() {
    try {
        batch_.Commit();
    } catch (const classlib::Exception& e) {
        // Files go in place in order: those before the first that is not are saved, and the
        // failure is the file's the message names, or else that first one's; the rest wait.
        const auto* step = dynamic_cast<const os::EFileStepError*>(&e);
        // The last staged for a target is the one the batch puts in place.
        const auto named = std::find_if(staged_.rbegin(), staged_.rend(), [step](const auto& file) {
            return step && file.Target == step->Path();
        });
        for (const TStagedFile& file : staged_) {
            if (!batch_.Committed(file.Target)) {
                Fail((named != staged_.rend() ? *named : file).Path, e.Message());
                break;
            }
            file.Saved();
        }
        return;
    }
    for (const TStagedFile& file : staged_) file.Saved();
}

}  // namespace ide
