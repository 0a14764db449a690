/*
 * Gives callers handles through which they read, rewrite and view a buffer owned elsewhere.
 * NewEditorInterface makes the editor handle, which in turn makes readers, writers and views on
 * the same buffer. They hold the buffer weakly and lock it call by call, so a handle kept after
 * the buffer is gone reads empty or default values and does not keep the text alive. A writer
 * gathers its edits apart from the buffer and hands them over as one replacement when it is
 * destroyed. All the handles share one interface count.
 */
#include "platform/ide/editor.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <utility>

#include "platform/classlib/exceptions.h"
#include "platform/ide/edit_positions.h"

namespace ide {

namespace {

class TBufferReader final : public TCountedHandle<TIEditReader> {
  public:
    TBufferReader(std::weak_ptr<TEditBuffer> buffer, std::shared_ptr<TInterfaceCount> count)
        : TCountedHandle(std::move(count)), buffer_(std::move(buffer)) {}

    // Returns the number of bytes copied and adds no terminating zero. Asking for 5 bytes at
    // position 8 of a 10-byte text copies 2, and 0 means there is nothing at that position.
    int GetText(int position, char* buffer, int count) override {
        const std::shared_ptr<TEditBuffer> edit = buffer_.lock();
        if (!edit || position < 0 || count <= 0) return 0;
        const std::string& text = edit->Text();
        const auto start = static_cast<std::size_t>(position);
        // This check also keeps the subtraction below from wrapping round.
        if (start >= text.size()) return 0;
        const std::size_t length = std::min(static_cast<std::size_t>(count), text.size() - start);
        std::memcpy(buffer, text.data() + start, length);
        return static_cast<int>(length);
    }

  private:
    std::weak_ptr<TEditBuffer> buffer_;
};

// Walks forward once through a copy of the old text while building the new one. On "abcdef",
// CopyTo(2), DeleteTo(4) and Insert("X") build "abX", and the destructor adds the remaining "ef".
class TBufferWriter final : public TCountedHandle<TIEditWriter> {
  public:
    // Reading through Text() makes any deferred edit first. Positions refer to this copy for the
    // writer's whole life, even if the buffer changes meanwhile.
    TBufferWriter(std::shared_ptr<TEditBuffer> buffer, std::shared_ptr<TInterfaceCount> count)
        : TCountedHandle(std::move(count)), old_(buffer->Text()), buffer_(buffer) {}

    ~TBufferWriter() override {
        // A writer destroyed by an exception thrown during its life drops its half-made edit.
        // Comparing with the count at the start, not with zero, lets a writer created while
        // another exception is unwinding still deliver its text.
        if (std::uncaught_exceptions() > exceptionsAtStart_) return;
        const std::shared_ptr<TEditBuffer> edit = buffer_.lock();
        if (!edit) return;
        text_.append(old_, place_);
        // An edit that ends in the same text adds no undo step and does not mark the buffer
        // modified.
        if (text_ != old_) edit->Replace(std::move(text_));
    }

    void CopyTo(int pos) override {
        // The target is checked before anything is appended, so a refused position leaves the new
        // text as it was.
        const std::size_t to = Target(pos);
        text_.append(old_, place_, to - place_);
        place_ = to;
    }
    // Nothing is appended, so the old text between the two places is left out.
    void DeleteTo(int pos) override { place_ = Target(pos); }
    void Insert(std::string_view text) override { text_.append(text); }

  private:
    std::size_t Target(int pos) const {
        if (pos < 0 || static_cast<std::size_t>(pos) < place_) {
            throw classlib::Exception("Editor writer cannot move back from offset " +
                                      std::to_string(place_) + " to " + std::to_string(pos));
        }
        // A position past the end stands for the end, so place_ never exceeds the size of old_.
        // Staying at the current place is allowed and copies or deletes nothing.
        return std::min(static_cast<std::size_t>(pos), old_.size());
    }

    const std::string old_;
    std::string text_;
    std::size_t place_ = 0;  // offset in old_ up to which the walk has come
    std::weak_ptr<TEditBuffer> buffer_;
    const int exceptionsAtStart_ = std::uncaught_exceptions();
};

// Refers to its view by index, so handles for the same index share one cursor and one top
// position.
class TBufferView final : public TCountedHandle<TIEditView> {
  public:
    TBufferView(std::weak_ptr<TEditBuffer> buffer, std::size_t index,
                std::shared_ptr<TInterfaceCount> count)
        : TCountedHandle(std::move(count)), buffer_(std::move(buffer)), index_(index) {}

    TEditPos GetPos(int index) override {
        const std::shared_ptr<TEditBuffer> edit = buffer_.lock();
        TEditBuffer::TViewState* state = State(edit.get());
        return state ? Place(*state, index) : TEditPos{};
    }
    void SetPos(int index, TEditPos pos) override {
        const std::shared_ptr<TEditBuffer> edit = buffer_.lock();
        // The state is looked up first, so a bad position index raises only while the buffer and
        // the view exist.
        if (TEditBuffer::TViewState* state = State(edit.get())) Place(*state, index) = pos;
    }
    TSize GetViewSize() override {
        const std::shared_ptr<TEditBuffer> edit = buffer_.lock();
        const TEditBuffer::TViewState* state = State(edit.get());
        return state ? state->Size : TSize{};
    }
    int CharPosToPos(TCharPos pos) override {
        // The locked pointer must stay in scope for the call, because the text is passed as a view
        // into the buffer's own string.
        const std::shared_ptr<TEditBuffer> edit = buffer_.lock();
        return OffsetOfCharPos(Text(edit.get()), pos);
    }
    // Only the position being converted to is written; the other is the input and stays unchanged.
    void ConvertPos(bool toCharPos, TEditPos& editPos, TCharPos& charPos) override {
        const std::shared_ptr<TEditBuffer> edit = buffer_.lock();
        if (toCharPos) {
            charPos = CharPosOfEditPos(Text(edit.get()), editPos);
        } else {
            editPos = EditPosOfCharPos(Text(edit.get()), charPos);
        }
    }

  private:
    TEditBuffer::TViewState* State(TEditBuffer* edit) const {
        return edit && index_ < edit->Views.size() ? &edit->Views[index_] : nullptr;
    }
    static std::string_view Text(const TEditBuffer* edit) {
        return edit ? std::string_view(edit->Text()) : std::string_view();
    }
    // Returns a reference so that GetPos and SetPos share one mapping of index to field: 0 is the
    // cursor, 1 the top.
    static TEditPos& Place(TEditBuffer::TViewState& state, int index) {
        if (index == 0) return state.Cursor;
        if (index == 1) return state.Top;
        throw classlib::Exception("View position index out of range (" + std::to_string(index) +
                                  ")");
    }

    std::weak_ptr<TEditBuffer> buffer_;
    std::size_t index_;
};

class TEditorHandle final : public TCountedHandle<TIEditorInterface> {
  public:
    TEditorHandle(std::weak_ptr<TEditBuffer> buffer, std::shared_ptr<TInterfaceCount> count)
        : TCountedHandle(std::move(count)), buffer_(std::move(buffer)) {}

    std::string FileName() override {
        const std::shared_ptr<TEditBuffer> edit = buffer_.lock();
        return edit ? edit->FileName() : std::string();
    }
    std::unique_ptr<TIEditReader> CreateReader() override {
        if (buffer_.expired()) return nullptr;
        return std::make_unique<TBufferReader>(buffer_, Count());
    }
    std::unique_ptr<TIEditWriter> CreateUndoableWriter() override {
        // The writer's constructor copies the text, so the buffer has to be held here, whereas a
        // reader locks it later for itself.
        const std::shared_ptr<TEditBuffer> edit = buffer_.lock();
        if (!edit) return nullptr;
        return std::make_unique<TBufferWriter>(edit, Count());
    }
    int GetViewCount() override {
        const std::shared_ptr<TEditBuffer> edit = buffer_.lock();
        return edit ? static_cast<int>(edit->Views.size()) : 0;
    }
    std::unique_ptr<TIEditView> GetView(int index) override {
        // The count is 0 once the buffer is gone, so no index passes then.
        if (index < 0 || index >= GetViewCount()) return nullptr;
        return std::make_unique<TBufferView>(buffer_, static_cast<std::size_t>(index), Count());
    }

    TCharPos GetBlockStart() override { return Block().Start; }
    TCharPos GetBlockAfter() override { return Block().After; }
    int GetBlockType() override { return Block().Type; }
    bool GetBlockVisible() override { return Block().Visible; }
    void SetBlockStart(TCharPos pos) override {
        ChangeBlock([pos](TEditBuffer::TBlock& block) { block.Start = pos; });
    }
    void SetBlockAfter(TCharPos pos) override {
        ChangeBlock([pos](TEditBuffer::TBlock& block) { block.After = pos; });
    }
    void SetBlockType(int type) override {
        ChangeBlock([type](TEditBuffer::TBlock& block) { block.Type = type; });
    }
    void SetBlockVisible(bool visible) override {
        ChangeBlock([visible](TEditBuffer::TBlock& block) { block.Visible = visible; });
    }

  private:
    // Returns a copy, and the default block when the buffer is gone, so the getters need no check
    // of their own.
    TEditBuffer::TBlock Block() const {
        const std::shared_ptr<TEditBuffer> edit = buffer_.lock();
        return edit ? edit->Block : TEditBuffer::TBlock{};
    }
    // Applies one change to the block in place, or nothing when the buffer is gone. Start and
    // After are set independently and not compared, and the buffer is not marked modified.
    template <class TChange>
    void ChangeBlock(TChange change) {
        if (const std::shared_ptr<TEditBuffer> edit = buffer_.lock()) change(edit->Block);
    }

    std::weak_ptr<TEditBuffer> buffer_;
};

}  // namespace

// The handle is newly allocated and no pointer to it is kept here, so it counts as live until its
// receiver destroys it.
TIEditorInterface* NewEditorInterface(std::weak_ptr<TEditBuffer> buffer,
                                      std::shared_ptr<TInterfaceCount> count) {
    return new TEditorHandle(std::move(buffer), std::move(count));
}

}  // namespace ide
