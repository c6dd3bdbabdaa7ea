/*
 * Checks the string hash and the table built on it: the fixed permutation and hash values, the 128
 * buckets a hash is reduced to, and replacement, removal and range checks. Find yields a bucket
 * and an index, which the tests pass to Value to read or change the stored number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "core/ZelGuard.h"
#include "core/ZelHash.h"
#include "core/ZelRandom.h"

namespace zel {
namespace {

TEST(ZelHash, PermutationAndCheckValues) {
    TZelHash table;
    const auto& p = HashPermutation();
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 152);
    EXPECT_EQ(p[2], 248);
    // Sorting shows that each value from 0 to 255 occurs exactly once.
    std::vector<int> sorted(p.begin(), p.end());
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> identity(256);
    std::iota(identity.begin(), identity.end(), 0);
    EXPECT_EQ(sorted, identity);

    EXPECT_EQ(HashString(""), 1u);
    EXPECT_EQ(HashString("Name"), 2072u);
    EXPECT_EQ(HashString("name"), 2119u);
}

TEST(ZelHash, MakingTablesLeavesTheGeneratorAlone) {
    SetRandSeed(987654321u);
    TZelHash first;
    EXPECT_EQ(RandSeed(), 987654321u);
    TZelHash second;
    EXPECT_EQ(RandSeed(), 987654321u);

    // Both tables put a key in the bucket of its hash: 2072 and 127 is 24, 2119 and 127 is 71.
    int bucket = -1, index = -1;
    // Find sets the bucket even when the key is absent.
    EXPECT_FALSE(first.Find("Name", bucket, index));
    EXPECT_EQ(bucket, 24);
    EXPECT_FALSE(second.Find("name", bucket, index));
    EXPECT_EQ(bucket, 71);
}

TEST(ZelHash, AddFindRemove) {
    TZelHash table;
    table.Add("Name", 1);
    table.Add("name", 2);
    table.Add("Name", 3);  // present: only the value changes
    int bucket = -1, index = -1;
    ASSERT_TRUE(table.Find("Name", bucket, index));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(table.Value(bucket, index), 3);
    table.Value(bucket, index) = 4;
    ASSERT_TRUE(table.Find("name", bucket, index));
    EXPECT_EQ(table.Value(bucket, index), 2);

    table.Remove("Nope");
    table.Remove("Name");
    EXPECT_FALSE(table.Find("Name", bucket, index));  // no second record was ever added
    EXPECT_TRUE(table.Find("name", bucket, index));
    // The bucket holds "name" alone, so 0 is its only valid index; buckets run from 0 to 127.
    EXPECT_THROW(table.Value(bucket, 5), EZelError);
    EXPECT_THROW(table.Value(128, 0), EZelError);
}

TEST(ZelHash, RemoveFromASharedBucket) {
    TZelHash table;
    // Three keys that share a bucket.
    std::map<int, std::vector<std::string>> byBucket;
    std::vector<std::string> keys;
    // Find on the still empty table serves only to learn the bucket. With 128 buckets the loop
    // ends after at most 2 * 128 + 1 = 257 keys.
    for (int i = 0; keys.empty(); ++i) {
        const std::string key = "Surface" + std::to_string(i);
        int bucket = 0, index = 0;
        table.Find(key, bucket, index);
        auto& same = byBucket[bucket];
        same.push_back(key);
        if (same.size() == 3) keys = same;
    }
    for (int i = 0; i < 3; ++i) table.Add(keys[i], i);

    // keys[0] sits at index 0 of three; the record at index 2 moves there and keys[1] stays at 1.
    table.Remove(keys[0]);
    int bucket = 0, index = -1;
    EXPECT_FALSE(table.Find(keys[0], bucket, index));
    // The bucket's last record took the removed one's place.
    ASSERT_TRUE(table.Find(keys[2], bucket, index));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(table.Value(bucket, index), 2);
    ASSERT_TRUE(table.Find(keys[1], bucket, index));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(table.Value(bucket, index), 1);
}

}  // namespace
}  // namespace zel
