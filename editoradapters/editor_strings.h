// TEMPORARY local stand-in (not committed)
#pragma once
#include <string>
#include <vector>
#include "platform/ide/editor_interfaces.h"
class TEditorStrings {
  public:
    explicit TEditorStrings(ide::TIEditorInterface* e) {
        auto r = e->CreateReader(); std::string t; char b[4096]; int p = 0, n;
        while ((n = r->GetText(p, b, 4096)) > 0) { t.append(b, n); p += n; }
        std::size_t s = 0;
        while (s < t.size()) { auto x = t.find_first_of("\r\n", s); if (x == std::string::npos) { lines_.push_back(t.substr(s)); break; }
          lines_.push_back(t.substr(s, x - s)); s = x + ((t[x]=='\r' && x+1<t.size() && t[x+1]=='\n') ? 2 : 1); }
    }
    int GetCount() const { return (int)lines_.size(); }
    std::string Get(int i) const { return lines_[i]; }
    void Delete(int i) { lines_.erase(lines_.begin() + i); }
    void SaveToEditor(ide::TIEditorInterface* e) { auto w = e->CreateUndoableWriter(); w->DeleteTo(2147483647); std::string t; for (auto& l : lines_) t += l + "\r\n"; w->Insert(t); }
  private:
    std::vector<std::string> lines_;
};
