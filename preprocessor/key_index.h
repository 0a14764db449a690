// A table from keys to values for the short keys a macro names on every line: open-addressed,
// so that one probe finds most keys, with no node to follow and no division to place them.
// The table holds views: the bytes of every key added must outlive it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

// Keys are short words: eight bytes are taken at a time and mixed with one multiply each, so
// that a key costs a step or two, not a multiply per character one after the other. The final
// mix spreads every byte into the low bits the slot is taken from.
//
// Every step is one to one (an xor with a word or a shift of itself, a multiply by an odd
// number), so two keys of the same length up to eight bytes never share a hash: the table
// takes equal hashes of such keys for equal keys without comparing their bytes.
inline std::uint64_t KeyHash(std::string_view key) {
    constexpr std::uint64_t kMultiplier = 0x9e3779b97f4a7c15u;
    const char* at = key.data();
    std::size_t left = key.size();
    std::uint64_t hash = left * kMultiplier;
    for (; left >= 8; at += 8, left -= 8) {
        std::uint64_t word;
        std::memcpy(&word, at, 8);
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 32;
    }
    std::uint64_t tail = 0;
    for (std::size_t i = 0; i < left; ++i)
        tail |= std::uint64_t{static_cast<unsigned char>(at[i])} << (8 * i);
    hash = (hash ^ tail) * kMultiplier;
    return hash ^ (hash >> 29);
}

template <typename Value>
class TKeyIndex {
  public:
    // The value of key, compared exactly, or null.
    Value* Find(std::string_view key) {
        if (count_ == 0) return nullptr;
        const std::uint64_t hash = KeyHash(key);
        for (std::size_t i = static_cast<std::size_t>(hash) & mask_;; i = (i + 1) & mask_) {
            Slot& slot = slots_[i];
            if (!slot.used) return nullptr;
            if (slot.hash == hash && SameKey(slot.key, key)) return &slot.value;
        }
    }
    const Value* Find(std::string_view key) const {
        return const_cast<TKeyIndex*>(this)->Find(key);
    }

    // key must not be in the table yet.
    void Add(std::string_view key, Value value) {
        if (2 * (count_ + 1) > slots_.size()) Grow();
        Place(Slot{KeyHash(key), key, value, true});
        ++count_;
    }

    void Clear() {
        slots_.clear();
        mask_ = 0;
        count_ = 0;
    }

  private:
    static constexpr std::size_t kFirstSize = 16;

    // Keys whose hashes already matched: of up to eight bytes they are the same key (see
    // KeyHash) once their lengths are.
    static bool SameKey(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        return a.size() <= 8 || std::memcmp(a.data(), b.data(), a.size()) == 0;
    }

    struct Slot {
        std::uint64_t hash = 0;
        std::string_view key;
        Value value{};
        bool used = false;
    };

    void Grow() {
        std::vector<Slot> old(slots_.empty() ? kFirstSize : 2 * slots_.size());
        old.swap(slots_);
        mask_ = slots_.size() - 1;
        for (const Slot& slot : old) {
            if (slot.used) Place(slot);
        }
    }

    void Place(const Slot& slot) {
        std::size_t i = static_cast<std::size_t>(slot.hash) & mask_;
        while (slots_[i].used) i = (i + 1) & mask_;
        slots_[i] = slot;
    }

    std::vector<Slot> slots_;  // a power of two in size, never more than half full
    std::size_t mask_ = 0;     // the size less one, kept so that a probe need not work it out
    std::size_t count_ = 0;
};
