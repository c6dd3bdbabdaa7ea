#pragma once
// Blocks of one size for the many small objects of XML trees. Each thread keeps a free list of its
// own, refilled from chunks that stay allocated for the life of the program (listed in one global
// registry, so they are never lost): taking and giving back a block is a push or pop instead of a
// trip through the general allocator. Built with AddressSanitizer, blocks come from the general
// allocator so that the sanitizer still sees every use after free.
#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ZEL_BLOCK_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEL_BLOCK_POOL_OFF 1
#endif
#endif

namespace zel {

// A new chunk of Bytes bytes, aligned for any object, kept until the program ends.
void* NewPoolChunk(std::size_t Bytes);

// The free blocks of one size on one thread, as a stack of pointers: taking a block reads the
// stack, not the block, so a block that has left the cache is not read before it is written.
struct TFreeBlocks {
    void** Items = nullptr;
    std::size_t Count = 0;
    std::size_t Capacity = 0;
};

// Makes room for at least one more entry (the old stack stays in the registry).
void GrowFreeBlocks(TFreeBlocks& Free);

template <std::size_t BlockSize>
class TBlockPool {
public:
    static void* Allocate() {
#ifdef ZEL_BLOCK_POOL_OFF
        return ::operator new(BlockSize);
#else
        TFreeBlocks& free = Free();
        if (free.Count == 0) Refill(free);
        // The block handed out a few calls from now is asked into the cache for writing: a tree
        // being built writes every block it takes, and a block that has left the cache would
        // otherwise hold up the writes of the object made in it.
        if (free.Count > kWriteAhead) __builtin_prefetch(free.Items[free.Count - 1 - kWriteAhead], 1);
        return free.Items[--free.Count];
#endif
    }

    static void Release(void* Block) {
#ifdef ZEL_BLOCK_POOL_OFF
        ::operator delete(Block);
#else
        TFreeBlocks& free = Free();
        if (free.Count == free.Capacity) GrowFreeBlocks(free);
        free.Items[free.Count++] = Block;
#endif
    }

private:
    static constexpr std::size_t kAlign = alignof(std::max_align_t);
    static constexpr std::size_t kStride = (BlockSize + kAlign - 1) / kAlign * kAlign;
    static constexpr std::size_t kBlocksPerChunk = 512;
    static constexpr std::size_t kWriteAhead = 8;

    static TFreeBlocks& Free() {
        thread_local TFreeBlocks free;
        return free;
    }

    // A new chunk, its first block on top so that blocks are handed out in address order.
    static void Refill(TFreeBlocks& free) {
        auto* chunk = static_cast<std::byte*>(NewPoolChunk(kStride * kBlocksPerChunk));
        for (std::size_t i = kBlocksPerChunk; i-- > 0;) {
            if (free.Count == free.Capacity) GrowFreeBlocks(free);
            free.Items[free.Count++] = chunk + i * kStride;
        }
    }
};

// An allocator for the short lists of XML trees (a tag's children and attributes): storage of up to
// 128 bytes comes from the pools of 32, 64 and 128 bytes, anything larger from the general
// allocator. Stateless: any two compare equal.
template <class T>
struct TPoolAllocator {
    using value_type = T;

    TPoolAllocator() = default;
    template <class U>
    TPoolAllocator(const TPoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t Count) {
        const std::size_t bytes = Count * sizeof(T);
        if (bytes <= 32) return static_cast<T*>(TBlockPool<32>::Allocate());
        if (bytes <= 64) return static_cast<T*>(TBlockPool<64>::Allocate());
        if (bytes <= 128) return static_cast<T*>(TBlockPool<128>::Allocate());
        return static_cast<T*>(::operator new(bytes));
    }

    void deallocate(T* Block, std::size_t Count) {
        const std::size_t bytes = Count * sizeof(T);
        if (bytes <= 32)
            TBlockPool<32>::Release(Block);
        else if (bytes <= 64)
            TBlockPool<64>::Release(Block);
        else if (bytes <= 128)
            TBlockPool<128>::Release(Block);
        else
            ::operator delete(Block);
    }

    friend bool operator==(const TPoolAllocator&, const TPoolAllocator&) { return true; }
};

}  // namespace zel
