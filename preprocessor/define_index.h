// The newest definition record of each key, for a macro that defines many keys and refers to
// them on every line: an open-addressed table of pointers into the definition list, which stays
// the owner of the records. One probe finds most keys, without the node walk of a node-based map.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

struct tagDefine;

class TDefineIndex {
  public:
    // The record whose key equals key exactly, or null.
    tagDefine* Find(std::string_view key) const;
    // record's key must not be in the index yet; record must outlive the index.
    void Add(tagDefine* record);

  private:
    struct Slot {
        std::uint64_t hash = 0;
        tagDefine* record = nullptr;  // null: the slot is free
    };

    static std::uint64_t Hash(std::string_view key);
    void Place(std::uint64_t hash, tagDefine* record);

    std::vector<Slot> slots_;  // a power of two in size, never more than half full
    std::size_t count_ = 0;
};
