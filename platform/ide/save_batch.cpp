#include "platform/ide/save_batch.h"

#include "platform/classlib/exceptions.h"

namespace ide {

bool TSaveBatch::Stage(const std::string& path, std::string bytes, std::function<void()> saved) {
    try {
        staged_.push_back({path, batch_.Stage(path, std::move(bytes)), std::move(saved)});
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
        // The file that failed is the first that is not in place; those after it wait with it.
        for (const TStagedFile& file : staged_) {
            if (!batch_.Committed(file.Target)) {
                Fail(file.Path, e.Message());
                break;
            }
        }
    }
    for (const TStagedFile& file : staged_) {
        if (batch_.Committed(file.Target)) file.Saved();
    }
}

}  // namespace ide
