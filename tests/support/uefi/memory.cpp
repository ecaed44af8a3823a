#include "tests/support/uefi/memory.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <span>

#include "tests/support/uefi/binding.h"

namespace {

constexpr UINT8 kUninitializedFill = 0xA5;

constexpr auto kCrcTable = [] {
    std::array<UINT32, 256> table{};
    for (UINT32 byte = 0; byte < table.size(); ++byte) {
        table[byte] = byte;
        for (int bit = 0; bit < 8; ++bit) {
            table[byte] = table[byte] >> 1 ^ (table[byte] & 1 ? 0xEDB88320 : 0);
        }
    }
    return table;
}();

}  // namespace

FakeMemory::FakeMemory(EFI_BOOT_SERVICES& services) {
    BIND_SERVICE(services, AllocatePool);
    BIND_SERVICE(services, FreePool);
    BIND_SERVICE(services, AllocatePages);
    BIND_SERVICE(services, FreePages);
    BIND_SERVICE(services, GetMemoryMap);
    BIND_SERVICE(services, CopyMem);
    BIND_SERVICE(services, SetMem);
    BIND_SERVICE(services, CalculateCrc32);
}

FakeMemory::~FakeMemory() {
    for (const auto& [buffer, allocation] : allocations_) {
        std::free(buffer);
    }
}

void FakeMemory::FailAfter(size_t successes) {
    refuse = [successes, seen = size_t{0}](size_t) mutable { return seen++ == successes; };
}

size_t FakeMemory::live_allocations() const {
    return std::count_if(allocations_.begin(), allocations_.end(),
                         [](const auto& entry) { return entry.second.type == EfiBootServicesData; });
}

std::optional<std::pair<EFI_MEMORY_TYPE, size_t>> FakeMemory::AllocationAt(const void* start) const {
    const auto found = allocations_.find(const_cast<void*>(start));
    if (found == allocations_.end()) {
        return std::nullopt;
    }
    return std::pair(found->second.type, found->second.size);
}

EFI_STATUS FakeMemory::Allocate(EFI_MEMORY_TYPE type, size_t size, bool paged, void** buffer) {
    if (size > Free() || (refuse && refuse(size)) ||
        posix_memalign(buffer, paged ? EFI_PAGE_SIZE : sizeof(UINT64), size) != 0) {
        return EFI_OUT_OF_RESOURCES;
    }
    std::memset(*buffer, kUninitializedFill, size);
    allocations_[*buffer] = {size, type, paged};
    bytes_in_use_ += size;
    return EFI_SUCCESS;
}

// Pool and pages are apart in a firmware: giving either back as the other, or pages by another count, corrupts it.
void FakeMemory::Release(void* buffer, bool paged, size_t size) {
    const auto found = allocations_.find(buffer);
    if (found == allocations_.end() || found->second.paged != paged) {
        Violation(paged ? "freed pages that are not a live page allocation"
                        : "freed memory that is not a live pool allocation");
    }
    if (paged && found->second.size != size) {
        Violation("freed pages by another count than they were allocated");
    }
    bytes_in_use_ -= found->second.size;
    allocations_.erase(found);
    std::free(buffer);
}

EFI_STATUS FakeMemory::AllocatePool(EFI_MEMORY_TYPE type, UINTN size, void** buffer) {
    return Allocate(type, size, false, buffer);
}

EFI_STATUS FakeMemory::FreePool(void* buffer) {
    Release(buffer, false, 0);
    return EFI_SUCCESS;
}

EFI_STATUS FakeMemory::AllocatePages(EFI_ALLOCATE_TYPE, EFI_MEMORY_TYPE type, UINTN pages,
                                     EFI_PHYSICAL_ADDRESS* memory) {
    void* buffer = nullptr;
    const EFI_STATUS status =
        pages > installed / EFI_PAGE_SIZE ? EFI_OUT_OF_RESOURCES : Allocate(type, pages * EFI_PAGE_SIZE, true, &buffer);
    *memory = reinterpret_cast<EFI_PHYSICAL_ADDRESS>(buffer);
    return status;
}

EFI_STATUS FakeMemory::FreePages(EFI_PHYSICAL_ADDRESS memory, UINTN pages) {
    Release(reinterpret_cast<void*>(memory), true, pages * EFI_PAGE_SIZE);
    return EFI_SUCCESS;
}

void FakeMemory::CopyMem(void* destination, const void* source, UINTN length) {
    std::memmove(destination, source, length);
}

void FakeMemory::SetMem(void* buffer, UINTN size, UINT8 value) {
    std::memset(buffer, value, size);
}

EFI_STATUS FakeMemory::CalculateCrc32(const void* data, UINTN size, UINT32* crc) {
    if (!data || size == 0) {
        return EFI_INVALID_PARAMETER;
    }
    UINT32 value = ~0u;
    for (UINT8 byte : std::span(static_cast<const UINT8*>(data), size)) {
        value = kCrcTable[(value ^ byte) & 0xFF] ^ value >> 8;
    }
    *crc = ~value;
    return EFI_SUCCESS;
}

EFI_STATUS FakeMemory::GetMemoryMap(UINTN* size, EFI_MEMORY_DESCRIPTOR* map, UINTN* key, UINTN* descriptor_size,
                                    UINT32* version) {
    if (!size || !key || !descriptor_size || !version) {
        return EFI_INVALID_PARAMETER;
    }
    *descriptor_size = sizeof(EFI_MEMORY_DESCRIPTOR);
    *version = 1;
    *key = allocations_.size();
    const UINTN needed = *size;
    *size = sizeof(EFI_MEMORY_DESCRIPTOR);
    if (needed < sizeof(EFI_MEMORY_DESCRIPTOR) || !map) {
        return EFI_BUFFER_TOO_SMALL;
    }
    *map = {.Type = EfiConventionalMemory, .NumberOfPages = Free() / EFI_PAGE_SIZE};
    ++memory_map_reads;
    return EFI_SUCCESS;
}
