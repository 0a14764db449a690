#include "preprocessor/define_index.h"

#include "preprocessor/mac.h"

namespace {

constexpr std::size_t kFirstSize = 16;

// Keys are short words whose hashes already matched: a loop compares them for less than the
// call that a general comparison makes.
bool SameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

}  // namespace

// FNV-1a: keys are short words, for which it costs less than a general-purpose hash. Its low
// bits depend only on the characters' low bits, so the slot is taken from the folded value.
std::uint64_t TDefineIndex::Hash(std::string_view key) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : key) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    return hash ^ (hash >> 32);
}

tagDefine* TDefineIndex::Find(std::string_view key) const {
    if (count_ == 0) return nullptr;
    const std::uint64_t hash = Hash(key);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.record == nullptr) return nullptr;
        if (slot.hash == hash && SameKey(slot.record->key, key)) return slot.record;
    }
}

void TDefineIndex::Add(tagDefine* record) {
    if (2 * (count_ + 1) > slots_.size()) {
        std::vector<Slot> old(slots_.empty() ? kFirstSize : 2 * slots_.size());
        old.swap(slots_);
        for (const Slot& slot : old) {
            if (slot.record != nullptr) Place(slot.hash, slot.record);
        }
    }
    Place(Hash(record->key), record);
    ++count_;
}

void TDefineIndex::Place(std::uint64_t hash, tagDefine* record) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = static_cast<std::size_t>(hash) & mask;
    while (slots_[i].record != nullptr) i = (i + 1) & mask;
    slots_[i] = Slot{hash, record};
}
