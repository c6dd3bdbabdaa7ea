// The pool allocator of the XML trees' lists: lists that grow through every pool size and past
// the largest, and are freed and made again in between, keep what was put in them.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "core/ZelBlockPool.h"

namespace zel {
namespace {

using TPooledList = std::vector<std::size_t, TPoolAllocator<std::size_t>>;

TEST(PoolAllocator, ListsOfEverySizeKeepTheirItems) {
    // Lengths around the pools' limits (4, 8 and 16 items of 8 bytes) and beyond them.
    const std::size_t lengths[] = {1, 3, 4, 5, 8, 9, 15, 16, 17, 40};
    std::vector<TPooledList> lists;
    for (int round = 0; round < 3; ++round) {
        for (const std::size_t n : lengths) {
            TPooledList list;
            for (std::size_t i = 0; i < n; ++i) list.push_back(n * 1000 + i);
            lists.push_back(std::move(list));
        }
        // Every other list freed, so that the next round takes its blocks back.
        for (std::size_t k = 0; k < lists.size(); k += 2) lists[k] = TPooledList();
        for (const TPooledList& list : lists) {
            if (list.empty()) continue;
            const std::size_t n = list.size();
            for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(list[i], n * 1000 + i) << "round " << round;
        }
    }
}

}  // namespace
}  // namespace zel
