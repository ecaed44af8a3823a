#pragma once

#include <functional>
#include <map>
#include <optional>

#include "platform/uefi/tables.h"

// Pool and pages on the host's heap, so that the sanitizers see every overrun.
class FakeMemory {
public:
    explicit FakeMemory(EFI_BOOT_SERVICES& services);
    ~FakeMemory();

    // Makes the allocation after the next `successes` fail, once.
    void FailAfter(size_t successes);

    // Boot-services allocations that were not freed. Other memory types are meant to outlive the driver.
    size_t live_allocations() const;
    size_t bytes_in_use() const { return bytes_in_use_; }
    // The type and size of the live allocation that starts there.
    std::optional<std::pair<EFI_MEMORY_TYPE, size_t>> AllocationAt(const void* start) const;

    // What the board has: less of it makes the large allocations fail as a real board's do.
    size_t installed = size_t{512} << 20;

    // Refuses each allocation for which it returns true.
    std::function<bool(size_t size)> refuse;

    // The calls that got the whole memory map.
    size_t memory_map_reads = 0;

private:
    struct Allocation {
        size_t size;
        EFI_MEMORY_TYPE type;
        bool paged;
    };

    size_t Free() const { return installed > bytes_in_use_ ? installed - bytes_in_use_ : 0; }
    EFI_STATUS Allocate(EFI_MEMORY_TYPE type, size_t size, bool paged, void** buffer);
    void Release(void* buffer, bool paged, size_t size);
    EFI_STATUS AllocatePool(EFI_MEMORY_TYPE type, UINTN size, void** buffer);
    EFI_STATUS FreePool(void* buffer);
    EFI_STATUS AllocatePages(EFI_ALLOCATE_TYPE, EFI_MEMORY_TYPE type, UINTN pages, EFI_PHYSICAL_ADDRESS* memory);
    EFI_STATUS FreePages(EFI_PHYSICAL_ADDRESS memory, UINTN pages);
    // One free range: what the installed memory has left.
    EFI_STATUS GetMemoryMap(UINTN* size, EFI_MEMORY_DESCRIPTOR* map, UINTN* key, UINTN* descriptor_size,
                            UINT32* version);
    void CopyMem(void* destination, const void* source, UINTN length);
    void SetMem(void* buffer, UINTN size, UINT8 value);
    EFI_STATUS CalculateCrc32(const void* data, UINTN size, UINT32* crc);

    std::map<void*, Allocation> allocations_;
    size_t bytes_in_use_ = 0;
};
