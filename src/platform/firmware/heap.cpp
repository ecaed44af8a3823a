// The C and C++ allocators, over the firmware's pool and pages.

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/heap.h"

namespace {

void* AllocateOrAbort(size_t size) {
    void* block = malloc(size);
    if (!block) {
        abort();
    }
    return block;
}

}  // namespace

extern "C" void* malloc(size_t size) {
    return AllocateHeapBlock(size);
}

extern "C" void free(void* block) {
    FreeHeapBlock(block);
}

extern "C" void* calloc(size_t count, size_t element_size) {
    size_t size = 0;
    void* block = __builtin_mul_overflow(count, element_size, &size) ? nullptr : malloc(size);
    return block ? memset(block, 0, size) : nullptr;
}

extern "C" void* realloc(void* block, size_t size) {
    return ResizeHeapBlock(block, size);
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
