#include "platform/ide/save_batch.h"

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
        // Files go in place in order: the first that is not failed, and those after it wait.
        for (const TStagedFile& file : staged_) {
            if (!batch_.Committed(file.Target)) {
                Fail(file.Path, e.Message());
                break;
            }
            file.Saved();
        }
        return;
    }
    for (const TStagedFile& file : staged_) file.Saved();
}

}  // namespace ide
