// The key index takes equal hashes of keys of one length up to eight bytes for equal keys, so a
// hash that two such keys share would make one key answer for the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "preprocessor/key_index.h"

namespace {

TEST(KeyHash, KeysOfOneLengthUpToEightBytesNeverShareAHash) {
    std::mt19937 random(7);
    for (std::size_t length = 1; length <= 8; ++length) {
        // Every value of the first and the last byte over one base, where a hash that drops or
        // folds bytes shows first, and random keys for the bytes between.
        std::vector<std::string> keys;
        std::string key(length, 'k');
        for (int first = 0; first < 256; ++first) {
            for (int last = 0; last < 256; ++last) {
                key.front() = static_cast<char>(first);
                key.back() = static_cast<char>(last);
                keys.push_back(key);
            }
        }
        for (int i = 0; i < 100'000; ++i) {
            for (char& c : key) c = static_cast<char>(random());
            keys.push_back(key);
        }
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        std::vector<std::uint64_t> hashes;
        hashes.reserve(keys.size());
        for (const std::string& k : keys) hashes.push_back(KeyHash(k));
        std::sort(hashes.begin(), hashes.end());
        EXPECT_EQ(std::adjacent_find(hashes.begin(), hashes.end()), hashes.end())
            << "two keys of " << length << " bytes share a hash";
    }
}

TEST(KeyIndex, FindsOnlyTheKeyGiven) {
    // Keys of one length and of several, past many regrowths, each with its own value.
    std::vector<std::string> keys;
    for (int i = 0; i < 5'000; ++i) keys.push_back("k" + std::to_string(i));
    keys.push_back("a key longer than eight bytes");
    keys.push_back("a key longer than eight bytez");
    TKeyIndex<std::size_t> index;
    for (std::size_t i = 0; i < keys.size(); ++i) index.Add(keys[i], i);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::size_t* found = index.Find(keys[i]);
        ASSERT_NE(found, nullptr) << keys[i];
        EXPECT_EQ(*found, i) << keys[i];
    }
    for (const char* absent : {"k5000", "k", "", "a key longer than eight bytey", "K1"})
        EXPECT_EQ(index.Find(absent), nullptr) << absent;
}

}  // namespace
