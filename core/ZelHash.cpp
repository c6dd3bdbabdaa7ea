/*
 * Hashes text keys to 16 bits and keeps their records in 128 buckets. HashString steps a register
 * over the key through a byte permutation, which is built on first use and then shared by the
 * tables. Add and Remove both rest on Find, and callers hand the bucket and index it reports on to
 * Value. Such a pair holds only until records are removed from that bucket.
 */
#include "core/ZelHash.h"

#include <utility>

#include "core/ZelGuard.h"
#include "core/ZelRandom.h"

namespace zel {

namespace {

std::array<std::uint8_t, 256> g_permutation{};
bool g_permutationBuilt = false;

// Exchanges each entry from 1 to 255 with one at a draw of 1 to 254, from the fixed seed 255;
// the generator's seed is put back afterwards.
void InitHashTables() {
    TRandSeedScope seed(255);
    for (int i = 0; i < 256; ++i) g_permutation[i] = static_cast<std::uint8_t>(i);
    // Neither this loop nor the accepted draws touch position 0, so entry 0 stays 0.
    for (int j = 1; j <= 255; ++j) {
        std::uint32_t r;
        do r = RandomBelow(255);
        while (r == 0);
        std::swap(g_permutation[j], g_permutation[r]);
    }
    g_permutationBuilt = true;
}

}  // namespace

const std::array<std::uint8_t, 256>& HashPermutation() {
    if (!g_permutationBuilt) InitHashTables();
    return g_permutation;
}

std::uint32_t HashString(std::string_view S) {
    const auto& p = HashPermutation();
    std::uint32_t h = 0;
    for (char c : S) {
        const std::uint32_t b = p[static_cast<unsigned char>(c)];
        // The byte goes in as two nibbles, the low one first, and the register stays below 65536.
        // From h = 0, b = 0x5A gives 0xA000 and then 0x5A00.
        h = (h >> 4) ^ (((h ^ b) & 15u) << 12);
        h = (h >> 4) ^ ((((b >> 4) ^ h) & 15u) << 12);
    }
    // An empty key gives 1. Three zero bytes give 4, since entry 0 of the permutation leaves the
    // register at 0.
    return h != 0 ? h : static_cast<std::uint32_t>(S.size() % 8) + 1;
}

// The permutation is built once, on first use: its bytes are the same every time, and the
// generator's seed is put back afterwards.
TZelHash::TZelHash() { HashPermutation(); }

bool TZelHash::Find(std::string_view Key, int& Bucket, int& Index) const {
    const std::uint32_t hash = HashString(Key);
    // Set before the search because Add appends to this bucket after a miss; Index is then left as
    // it was.
    Bucket = static_cast<int>(hash & 127u);
    const auto& bucket = buckets_[static_cast<std::size_t>(Bucket)];
    for (std::size_t i = 0; i < bucket.size(); ++i) {
        if (bucket[i].Hash == hash && bucket[i].Key == Key) {
            Index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

const THashRecord& TZelHash::Record(int Bucket, int Index) const {
    if (Bucket < 0 || Bucket >= BucketCount) throw EZelError("TZelHash: bucket out of range");
    const auto& bucket = buckets_[static_cast<std::size_t>(Bucket)];
    if (Index < 0 || static_cast<std::size_t>(Index) >= bucket.size())
        throw EZelError("TZelHash: index out of range");
    return bucket[static_cast<std::size_t>(Index)];
}

std::int32_t& TZelHash::Value(int Bucket, int Index) {
    return const_cast<THashRecord&>(Record(Bucket, Index)).Value;
}

std::int32_t TZelHash::Value(int Bucket, int Index) const { return Record(Bucket, Index).Value; }

void TZelHash::Add(std::string_view Key, std::int32_t Value) {
    int bucket = 0, index = 0;
    if (Find(Key, bucket, index)) {
        buckets_[static_cast<std::size_t>(bucket)][static_cast<std::size_t>(index)].Value = Value;
        return;
    }
    buckets_[static_cast<std::size_t>(bucket)].push_back({HashString(Key), Value, std::string(Key)});
}

void TZelHash::Remove(std::string_view Key) {
    int bucket = 0, index = 0;
    if (!Find(Key, bucket, index)) return;
    auto& records = buckets_[static_cast<std::size_t>(bucket)];
    // The last record is just popped, as it would otherwise be moved onto itself.
    if (static_cast<std::size_t>(index) + 1 < records.size())
        records[static_cast<std::size_t>(index)] = std::move(records.back());
    records.pop_back();
}

}  // namespace zel
