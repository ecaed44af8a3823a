#include "platform/heap.h"

#include <algorithm>
#include <cstring>

#include "platform/services.h"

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

}  // namespace

void* AllocateHeapBlock(size_t size) {
    return IsPaged(size) ? AllocatePaged(size) : AllocatePooled(size);
}

void FreeHeapBlock(void* block) {
    if (!block) {
        return;
    }
    const BlockHeader header = HeaderOf(block);
    if (IsPaged(header.size)) {
        gBS->FreePages(reinterpret_cast<EFI_PHYSICAL_ADDRESS>(header.allocation), PagesFor(header.size));
    } else {
        gBS->FreePool(header.allocation);
    }
}

// From the memory map rather than by taking the block: the firmware takes a few milliseconds for each MB given back.
bool HeapHasRoomFor(size_t size) {
    UINTN map_size = 0;
    UINTN key = 0;
    UINTN descriptor_size = 0;
    UINT32 version = 0;
    if (gBS->GetMemoryMap(&map_size, nullptr, &key, &descriptor_size, &version) != EFI_BUFFER_TOO_SMALL ||
        descriptor_size < sizeof(EFI_MEMORY_DESCRIPTOR)) {
        return false;
    }
    // Taking the map's buffer may split a range in two.
    constexpr UINTN kSpareDescriptors = 4;
    map_size += kSpareDescriptors * descriptor_size;
    void* map = AllocateHeapBlock(map_size);
    const bool listed = map && !EFI_ERROR(gBS->GetMemoryMap(&map_size, static_cast<EFI_MEMORY_DESCRIPTOR*>(map), &key,
                                                            &descriptor_size, &version));
    const UINT64 pages = size / EFI_PAGE_SIZE + 1;
    bool found = false;
    for (UINTN offset = 0; listed && !found && map_size - offset >= descriptor_size; offset += descriptor_size) {
        EFI_MEMORY_DESCRIPTOR descriptor;
        std::memcpy(&descriptor, static_cast<const char*>(map) + offset, sizeof(descriptor));
        found = descriptor.Type == EfiConventionalMemory && descriptor.NumberOfPages >= pages;
    }
    FreeHeapBlock(map);
    return found;
}

void* ResizeHeapBlock(void* block, size_t size) {
    void* resized = AllocateHeapBlock(size);
    if (block && resized) {
        std::memcpy(resized, block, std::min(size, HeaderOf(block).size));
        FreeHeapBlock(block);
    }
    return resized;
}
