/*
 * Slow path of the block pools: one locked registry owns the chunks of all threads, while a
 * thread's own free stack grows without a lock.
 */
#include "core/ZelBlockPool.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace zel {

void* NewPoolChunk(std::size_t Bytes) {
    struct TRegistry {
        std::mutex Lock;
        std::vector<std::unique_ptr<std::byte[]>> Chunks;
    };
    // Never destroyed: blocks may still be given back while the program's statics are destroyed.
    static TRegistry* const registry = new TRegistry;
    auto chunk = std::make_unique_for_overwrite<std::byte[]>(Bytes);
    // Read before the move below leaves chunk null.
    void* memory = chunk.get();
    const std::lock_guard<std::mutex> guard(registry->Lock);
    registry->Chunks.push_back(std::move(chunk));
    return memory;
}

void GrowFreeBlocks(TFreeBlocks& Free) {
    // Doubling keeps regrowth rare: 1024 entries, then 2048, 4096.
    const std::size_t capacity = Free.Capacity ? Free.Capacity * 2 : 1024;
    auto** items = static_cast<void**>(NewPoolChunk(capacity * sizeof(void*)));
    // On first growth Items is null and Count 0, so nothing is copied.
    std::copy(Free.Items, Free.Items + Free.Count, items);
    Free.Items = items;
    Free.Capacity = capacity;
}

}  // namespace zel
