// The text of one file open in the IDE, with its undo history, its selection and its views.
// Editor interfaces are handles onto a buffer; the project owns the buffers.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ide/editor_interfaces.h"

namespace ide {

// What a file held, as much as it takes to tell whether another program changed it since.
struct TDiskStamp {
    bool Present = false;  // there was a file at all
    std::size_t Size = 0;
    std::size_t Hash = 0;

    static TDiskStamp Of(std::string_view bytes) {
        return {true, bytes.size(), std::hash<std::string_view>{}(bytes)};
    }
    bool operator==(const TDiskStamp&) const = default;
};

class TEditBuffer {
  public:
    struct TBlock {
        TCharPos Start{0, 1};
        TCharPos After{0, 1};
        int Type = btNonInclusive;
        bool Visible = false;
    };
    struct TViewState {
        TEditPos Cursor{1, 1};
        TEditPos Top{1, 1};
        TSize Size{80, 25};
    };

    // A buffer that has never been saved counts as modified; one read from disk does not.
    TEditBuffer(std::string fileName, std::string text, bool modified);

    const std::string& FileName() const { return fileName_; }
    const std::string& Text() const {
        Settle();
        return text_;
    }

    // Replaces the whole text as one step that Undo takes back.
    void Replace(std::string text);
    // Replaces the whole text as the IDE's own bookkeeping does, outside the undo history.
    void SetText(std::string text) {
        deferred_ = nullptr;
        text_ = std::move(text);
        modified_ = true;
    }
    // An edit of the IDE's bookkeeping made when the text is next read or changed, so that many
    // of them gathered by the caller cost one pass over the text instead of one each. Whether
    // one is waiting tells the caller to gather into it rather than defer another.
    void Defer(std::function<std::string(std::string_view)> edit) {
        Settle();
        deferred_ = std::move(edit);
        modified_ = true;
    }
    bool Deferring() const { return static_cast<bool>(deferred_); }
    // The text as it stands before the waiting edit, which is made to it.
    const std::string& TextBeforeDeferred() const { return text_; }
    bool CanUndo() const { return !undo_.empty(); }
    // Puts the text back as it was before the last Replace.
    void Undo();

    bool Modified() const { return modified_; }
    void MarkModified() { modified_ = true; }
    // The text now on disk is the buffer's.
    void MarkSaved() { modified_ = false; }

    // What the file held when the IDE last read or wrote it: nothing for a file it made.
    TDiskStamp Disk;
    TBlock Block;
    std::vector<TViewState> Views{TViewState{}};  // one view, as a newly opened file has

  private:
    void Settle() const {
        if (!deferred_) return;
        text_ = deferred_(text_);
        deferred_ = nullptr;
    }

    std::string fileName_;
    mutable std::string text_;
    mutable std::function<std::string(std::string_view)> deferred_;
    std::vector<std::string> undo_;
    bool modified_;
};

}  // namespace ide
