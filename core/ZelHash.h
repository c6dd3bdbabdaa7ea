#pragma once
// A small hash table from text keys (compared exactly) to 32-bit values: 128 buckets chosen by a
// 16-bit nibble shift register fed through a fixed byte permutation.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

// The 256-byte permutation shared by every table: drawn from the global generator with the seed
// 255, the generator's previous seed restored afterwards. The same bytes in every run.
const std::array<std::uint8_t, 256>& HashPermutation();

// The 16-bit hash of S; (length mod 8) + 1 where the register ends at 0.
std::uint32_t HashString(std::string_view S);

struct THashRecord {
    std::uint32_t Hash = 0;
    std::int32_t Value = 0;
    std::string Key;
};

class TZelHash {
public:
    static constexpr int BucketCount = 128;

    TZelHash();

    // Bucket := the key's bucket; True with Index := the record's place in it when the key is held.
    bool Find(std::string_view Key, int& Bucket, int& Index) const;
    // The value of the record at (Bucket, Index) as Find answered it; EZelError outside the table.
    std::int32_t& Value(int Bucket, int Index);
    std::int32_t Value(int Bucket, int Index) const;
    // Sets the value of a held key, or appends a record to the key's bucket.
    void Add(std::string_view Key, std::int32_t Value);
    // The bucket's last record takes the removed one's place; an absent key changes nothing.
    void Remove(std::string_view Key);

private:
    const THashRecord& Record(int Bucket, int Index) const;

    std::array<std::vector<THashRecord>, BucketCount> buckets_;
};

}  // namespace zel
