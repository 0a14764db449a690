// Lists of 8-bit strings. IndexOf ignores letter case.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class TStringList {
  public:
    TStringList() = default;

    int Count() const { return static_cast<int>(items_.size()); }
    // Raise EStringListError for an index outside 0..Count()-1.
    const std::string& Strings(int index) const;
    void SetString(int index, std::string text);

    // Returns the index of the new line.
    int Add(std::string text);
    void Clear() { items_.clear(); }

    int IndexOf(std::string_view text) const;

    // Splits at CR LF, a lone CR or a lone LF; a final line end adds no empty line.
    void SetText(std::string_view text);

  private:
    void CheckIndex(int index) const;
    std::vector<std::string> items_;
};

// Letter case folded for the ASCII letters only, as 8-bit text compares in this system.
bool SameText(std::string_view a, std::string_view b);

}  // namespace vcl
