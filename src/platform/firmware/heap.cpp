// The C and C++ allocators, over the UEFI pool.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/services.h"

namespace {

// Precedes each block. The pool aligns to 8 bytes only and does not tell a block's size.
struct BlockHeader {
    void* allocation;
    size_t size;
};

BlockHeader& HeaderOf(void* block) {
    return static_cast<BlockHeader*>(block)[-1];
}

void* AllocateOrAbort(size_t size) {
    void* block = malloc(size);
    if (!block) {
        abort();
    }
    return block;
}

}  // namespace

extern "C" void* malloc(size_t size) {
    constexpr size_t kAlignment = alignof(std::max_align_t);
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

extern "C" void free(void* block) {
    if (block) {
        gBS->FreePool(HeaderOf(block).allocation);
    }
}

extern "C" void* calloc(size_t count, size_t element_size) {
    size_t size = 0;
    void* block = __builtin_mul_overflow(count, element_size, &size) ? nullptr : malloc(size);
    return block ? memset(block, 0, size) : nullptr;
}

extern "C" void* realloc(void* block, size_t size) {
    void* resized = malloc(size);
    if (block && resized) {
        memcpy(resized, block, std::min(size, HeaderOf(block).size));
        free(block);
    }
    return resized;
}

const std::nothrow_t std::nothrow{};

void* operator new(size_t size) {
    return AllocateOrAbort(size);
}
void* operator new[](size_t size) {
    return AllocateOrAbort(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return malloc(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return malloc(size);
}
void operator delete(void* block) noexcept {
    free(block);
}
void operator delete[](void* block) noexcept {
    free(block);
}
void operator delete(void* block, size_t) noexcept {
    free(block);
}
void operator delete[](void* block, size_t) noexcept {
    free(block);
}
