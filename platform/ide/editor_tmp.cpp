// TEMPORARY local stand-in (not committed)
#include "platform/ide/editor.h"
#include <cstring>
namespace ide { namespace {
// The lock keeps the buffer alive for the whole copy. A start at or past the end is turned away
// before the subtraction, so a read from offset 8 of a 10-byte text with c of 5 copies 2 bytes.
class R : public TIEditReader { public: std::weak_ptr<TEditBuffer> b; int GetText(int p, char* o, int c) override { auto s = b.lock(); if (!s || p < 0 || p >= (int)s->Text().size()) return 0; int n = std::min<int>(c, s->Text().size() - p); std::memcpy(o, s->Text().data() + p, n); return n; } };
// old is the text as it was when the writer was made, pos an offset in it, and out the new text
// built so far. With old "abcdef", CopyTo(2), DeleteTo(4) and Insert("X") leave "abX" in out, and
// freeing the writer makes it "abXef".
class W : public TIEditWriter { public: std::weak_ptr<TEditBuffer> b; std::string old, out; std::size_t pos = 0; bool changed=false;
  void CopyTo(int p) override { std::size_t q = std::min<std::size_t>(p, old.size()); if (q > pos) { out.append(old, pos, q - pos); pos = q; } }
  void DeleteTo(int p) override { std::size_t q = std::min<std::size_t>(p, old.size()); if (q > pos) { pos = q; changed=true;} }
  void Insert(std::string_view t) override { out += t; changed = true; }
  // The rest of old is added here, so callers need not copy to the end. A writer that only copied
  // never calls Replace.
  ~W() override { auto s = b.lock(); if (!s || !changed) return; out.append(old, pos, std::string::npos); s->Replace(out); } };
class E : public TCountedHandle<TIEditorInterface> { public: std::weak_ptr<TEditBuffer> b; E(std::weak_ptr<TEditBuffer> x, std::shared_ptr<TInterfaceCount> c) : TCountedHandle(std::move(c)), b(std::move(x)) {}
  std::string FileName() override { auto s = b.lock(); return s ? s->FileName() : ""; }
  std::unique_ptr<TIEditReader> CreateReader() override { auto r = std::make_unique<R>(); r->b = b; return r; }
  std::unique_ptr<TIEditWriter> CreateUndoableWriter() override { auto w = std::make_unique<W>(); w->b = b; auto s = b.lock(); if (s) w->old = s->Text(); return w; }
  int GetViewCount() override { return 0; } std::unique_ptr<TIEditView> GetView(int) override { return nullptr; }
  TCharPos GetBlockStart() override { return {}; } TCharPos GetBlockAfter() override { return {}; } int GetBlockType() override { return 0; } bool GetBlockVisible() override { return false; }
  void SetBlockStart(TCharPos) override {} void SetBlockAfter(TCharPos) override {} void SetBlockType(int) override {} void SetBlockVisible(bool) override {} };
}
TIEditorInterface* NewEditorInterface(std::weak_ptr<TEditBuffer> b, std::shared_ptr<TInterfaceCount> c) { return new E(std::move(b), std::move(c)); }
}
