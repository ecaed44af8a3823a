#include "platform/heap.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <span>

#include "platform/services.h"
#include "platform/state_reset.h"

namespace {

constexpr size_t kAlignment = alignof(std::max_align_t);

// Precedes each block. The pool aligns to 8 bytes only and does not tell a block's size; pages need their count
// back. Whether a block is paged follows from its size alone, so that free reads nothing outside the header.
struct BlockHeader {
    void* allocation;
    size_t size;
};
constexpr size_t kHeaderSpace = (sizeof(BlockHeader) + kAlignment - 1) / kAlignment * kAlignment;

BlockHeader& HeaderOf(void* block) {
    return *reinterpret_cast<BlockHeader*>(static_cast<char*>(block) - sizeof(BlockHeader));
}

bool IsPaged(size_t size) {
    return size >= kPagedBlockSize;
}

// Sizes that passed AllocateHeapBlock's overflow check only.
UINTN PagesFor(size_t size) {
    return (size + kHeaderSpace + EFI_PAGE_SIZE - 1) / EFI_PAGE_SIZE;
}

void* AllocatePaged(size_t size) {
    size_t total = 0;
    EFI_PHYSICAL_ADDRESS address = 0;
    if (__builtin_add_overflow(size, kHeaderSpace + EFI_PAGE_SIZE - 1, &total) ||
        EFI_ERROR(gBS->AllocatePages(AllocateAnyPages, EfiBootServicesData, PagesFor(size), &address))) {
        return nullptr;
    }
    // Pages are aligned far beyond kAlignment, so the block starts right after its header.
    void* allocation = reinterpret_cast<void*>(address);
    void* block = static_cast<char*>(allocation) + kHeaderSpace;
    HeaderOf(block) = {allocation, size};
    return block;
}

void* AllocatePooled(size_t size) {
    size_t total = 0;
    void* allocation = nullptr;
    if (__builtin_add_overflow(size, sizeof(BlockHeader) + kAlignment, &total) ||
        EFI_ERROR(gBS->AllocatePool(EfiBootServicesData, total, &allocation))) {
        return nullptr;
    }
    void* block = __builtin_align_up(static_cast<char*>(allocation) + sizeof(BlockHeader), kAlignment);
    HeaderOf(block) = {allocation, size};
    return block;
}

// Small blocks that were freed wait here for the next request of their class instead of going back to the pool. On
// the emulated board the pool takes some 3 us for each block and clears it on the way in and out, and a page of rows
// takes and gives back thousands; where the pool has no freed block of a size at hand it takes about 50 us to find
// one, which is what the first opening of a page paid. So the smallest classes, where most of the driver's objects and
// texts lie, are cut from chunks of pages instead, many blocks for one call to the firmware, and stay in their class
// once freed. The larger classes come from the pool, and only a bounded number of bytes of them are kept. Each class
// serves every size up to its capacity, so that a block freed by one request fits the next of a similar size.
class BlockCache {
public:
    static constexpr size_t kLargest = 8192;

    static bool Holds(size_t size) { return size <= kLargest; }

    // Null when neither a freed block nor a fresh one is at hand.
    void* Take(size_t size) {
        const size_t index = ClassOf(size);
        void* block = nullptr;
        if (Acquire()) {
            AdoptDeferred();
            if (FreeBlock* freed = free_[index]) {
                free_[index] = freed->next;
                if (HeaderOf(freed).allocation) {
                    held_ -= CapacityOf(index);
                }
                block = freed;
            } else {
                block = index < kCutClasses ? Cut(CapacityOf(index)) : AllocatePooled(CapacityOf(index));
            }
            Release();
        } else {
            block = AllocatePooled(CapacityOf(index));
        }
        if (block) {
            HeaderOf(block).size = size;
        }
        return block;
    }

    // False for a block of the pool that the cache has no room for: it then goes back to the pool.
    bool Keep(void* block) {
        const size_t index = ClassOf(HeaderOf(block).size);
        const bool pooled = HeaderOf(block).allocation != nullptr;
        if (!Acquire()) {
            if (pooled) {
                return false;
            }
            Defer(block);
            return true;
        }
        const bool kept = !pooled || held_ + CapacityOf(index) <= kMostHeld;
        if (kept && pooled) {
            held_ += CapacityOf(index);
        }
        if (kept) {
            Push(index, block);
        }
        Release();
        return kept;
    }

    // Gives the kept blocks of the pool back; those cut from chunks stay.
    void ReleasePooled() {
        if (!Acquire()) {
            return;
        }
        for (FreeBlock*& head : free_) {
            for (FreeBlock** link = &head; *link;) {
                FreeBlock* block = *link;
                if (void* allocation = HeaderOf(block).allocation) {
                    *link = block->next;
                    gBS->FreePool(allocation);
                } else {
                    link = &block->next;
                }
            }
        }
        held_ = 0;
        Release();
    }

    // Only once no block is in use any more.
    void Reset() {
        ReleasePooled();
        free_ = {};
        deferred_ = nullptr;
        while (Chunk* chunk = chunks_) {
            chunks_ = chunk->previous;
            gBS->FreePages(reinterpret_cast<EFI_PHYSICAL_ADDRESS>(chunk), kChunkPages);
        }
        cut_ = {};
    }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    struct Chunk {
        Chunk* previous;
    };

    static constexpr size_t kFineStep = 16;
    static constexpr size_t kFineLimit = 1024;
    static constexpr size_t kCoarseStep = 256;
    static constexpr size_t kFineClasses = kFineLimit / kFineStep;
    static constexpr size_t kClasses = kFineClasses + (kLargest - kFineLimit) / kCoarseStep;
    static constexpr size_t kCutClasses = kFineClasses;
    static constexpr UINTN kChunkPages = 16;
    static constexpr size_t kChunkSize = kChunkPages * EFI_PAGE_SIZE;
    static constexpr size_t kChunkHeaderSpace = (sizeof(Chunk) + kAlignment - 1) / kAlignment * kAlignment;
    // Bounds what the larger classes keep, which no other request can use.
    static constexpr size_t kMostHeld = size_t{1} << 20;

    static size_t ClassOf(size_t size) {
        if (size <= kFineLimit) {
            return (std::max<size_t>(size, 1) + kFineStep - 1) / kFineStep - 1;
        }
        return kFineClasses + (size - kFineLimit + kCoarseStep - 1) / kCoarseStep - 1;
    }

    static size_t CapacityOf(size_t index) {
        return index < kFineClasses ? (index + 1) * kFineStep : kFineLimit + (index - kFineClasses + 1) * kCoarseStep;
    }

    // The lists belong to one caller at a time. A notify function that runs while they change, and only then, takes
    // its blocks from the pool itself, and a block cut from a chunk that it frees waits on a list of its own. Raising
    // the TPL around each block instead cost two calls to the firmware. One processor runs boot services, so an
    // interruption ends before what it interrupted goes on.
    bool Acquire() { return !__atomic_exchange_n(&busy_, true, __ATOMIC_ACQUIRE); }
    void Release() { __atomic_store_n(&busy_, false, __ATOMIC_RELEASE); }

    void Push(size_t index, void* block) { free_[index] = ::new (block) FreeBlock{free_[index]}; }

    void Defer(void* block) {
        auto* freed = ::new (block) FreeBlock{__atomic_load_n(&deferred_, __ATOMIC_RELAXED)};
        while (
            !__atomic_compare_exchange_n(&deferred_, &freed->next, freed, false, __ATOMIC_RELEASE, __ATOMIC_RELAXED)) {
        }
    }

    void AdoptDeferred() {
        for (FreeBlock* block = __atomic_exchange_n(&deferred_, nullptr, __ATOMIC_ACQUIRE); block;) {
            FreeBlock* next = block->next;
            Push(ClassOf(HeaderOf(block).size), block);
            block = next;
        }
    }

    // A block of the chunk, its header without a pool allocation; from the pool when no pages are left.
    void* Cut(size_t capacity) {
        const size_t space = kHeaderSpace + capacity;
        if (cut_.size() < space) {
            EFI_PHYSICAL_ADDRESS address = 0;
            if (EFI_ERROR(gBS->AllocatePages(AllocateAnyPages, EfiBootServicesData, kChunkPages, &address))) {
                return AllocatePooled(capacity);
            }
            auto* chunk = reinterpret_cast<Chunk*>(address);
            chunks_ = ::new (chunk) Chunk{chunks_};
            cut_ = {reinterpret_cast<char*>(chunk) + kChunkHeaderSpace, kChunkSize - kChunkHeaderSpace};
        }
        void* block = cut_.data() + kHeaderSpace;
        cut_ = cut_.subspan(space);
        HeaderOf(block) = {nullptr, capacity};
        return block;
    }

    std::array<FreeBlock*, kClasses> free_{};
    size_t held_ = 0;
    bool busy_ = false;
    FreeBlock* deferred_ = nullptr;
    Chunk* chunks_ = nullptr;
    std::span<char> cut_;
};

constinit BlockCache gCache;

// The memory that the blocks came from does not outlive a reset.
const StateReset kReset([] { gCache.Reset(); });

}  // namespace

void* AllocateHeapBlock(size_t size) {
    if (IsPaged(size)) {
        return AllocatePaged(size);
    }
    return BlockCache::Holds(size) ? gCache.Take(size) : AllocatePooled(size);
}

void FreeHeapBlock(void* block) {
    if (!block) {
        return;
    }
    const BlockHeader header = HeaderOf(block);
    if (IsPaged(header.size)) {
        gBS->FreePages(reinterpret_cast<EFI_PHYSICAL_ADDRESS>(header.allocation), PagesFor(header.size));
    } else if (!BlockCache::Holds(header.size) || !gCache.Keep(block)) {
        gBS->FreePool(header.allocation);
    }
}

void ReleaseCachedHeapBlocks() {
    gCache.ReleasePooled();
}

// From the memory map rather than by taking the block: the firmware takes a few milliseconds for each MB given back.
size_t LargestFreePages() {
    UINTN map_size = 0;
    UINTN key = 0;
    UINTN descriptor_size = 0;
    UINT32 version = 0;
    if (gBS->GetMemoryMap(&map_size, nullptr, &key, &descriptor_size, &version) != EFI_BUFFER_TOO_SMALL ||
        descriptor_size < sizeof(EFI_MEMORY_DESCRIPTOR)) {
        return 0;
    }
    // Taking the map's buffer may split a range in two.
    constexpr UINTN kSpareDescriptors = 4;
    map_size += kSpareDescriptors * descriptor_size;
    void* map = AllocateHeapBlock(map_size);
    const bool listed = map && !EFI_ERROR(gBS->GetMemoryMap(&map_size, static_cast<EFI_MEMORY_DESCRIPTOR*>(map), &key,
                                                            &descriptor_size, &version));
    size_t largest = 0;
    for (UINTN offset = 0; listed && map_size - offset >= descriptor_size; offset += descriptor_size) {
        EFI_MEMORY_DESCRIPTOR descriptor;
        std::memcpy(&descriptor, static_cast<const char*>(map) + offset, sizeof(descriptor));
        if (descriptor.Type == EfiConventionalMemory) {
            largest = std::max(largest, static_cast<size_t>(descriptor.NumberOfPages));
        }
    }
    FreeHeapBlock(map);
    return largest;
}

void* ResizeHeapBlock(void* block, size_t size) {
    void* resized = AllocateHeapBlock(size);
    if (block && resized) {
        std::memcpy(resized, block, std::min(size, HeaderOf(block).size));
        FreeHeapBlock(block);
    }
    return resized;
}
