// Lists of 8-bit strings with an object slot per line.
// IndexOf and the name look-ups ignore letter case; the list never owns its objects.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace classlib {

class TStringList {
  public:
    TStringList() = default;

    int Count() const { return static_cast<int>(items_.size()); }
    // Raise EStringListError for an index outside 0..Count()-1.
    const std::string& Strings(int index) const;
    void SetString(int index, std::string text);
    void* Objects(int index) const;
    void SetObject(int index, void* object);

    int Add(std::string text, void* object = nullptr);
    // Puts a line before index; index Count() appends. Raises EStringListError outside 0..Count().
    void Insert(int index, std::string text, void* object = nullptr);
    void Delete(int index);
    void Clear() { items_.clear(); }

    int IndexOf(std::string_view text) const;

    // The lines joined, each followed by CR LF.
    std::string Text() const;
    // Splits at CR LF, a lone CR or a lone LF; a final line end adds no empty line.
    void SetText(std::string_view text);

  private:
    struct Item {
        std::string text;
        void* object = nullptr;
    };
    void CheckIndex(int index) const;
    std::vector<Item> items_;
};

// Letter case folded for the ASCII letters only, as 8-bit text compares in this system.
bool SameText(std::string_view a, std::string_view b);

}  // namespace classlib
