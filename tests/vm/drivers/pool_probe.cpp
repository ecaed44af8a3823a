// For the benchmark: reports once a second how much memory is in use that was allocated after this driver started: pool
// of any type and boot-services data pages, which large buffers take instead of pool.

#include <algorithm>
#include <utility>

#include "platform/image_main.h"
#include "platform/services.h"
#include "platform/status_code.h"

namespace {

struct Allocation {
    void* Address;
    UINTN Size;
};

// The probe cannot allocate while it watches allocations. A freed entry keeps its address, with size 0.
constexpr size_t kTableSize = 1 << 20;
Allocation* gTable;

decltype(EFI_BOOT_SERVICES::AllocatePool) gAllocatePool;
decltype(EFI_BOOT_SERVICES::FreePool) gFreePool;
decltype(EFI_BOOT_SERVICES::AllocatePages) gAllocatePages;
decltype(EFI_BOOT_SERVICES::FreePages) gFreePages;

UINTN gInUse;
UINTN gPeak;
Event gTimer;

Allocation& EntryOf(void* address) {
    size_t index = reinterpret_cast<UINTN>(address) * 0x9E3779B97F4A7C15 >> 40;
    while (gTable[index %= kTableSize].Address && gTable[index].Address != address) {
        ++index;
    }
    return gTable[index];
}

void Count(void* address, UINTN size) {
    const ScopedTpl exclusive(TPL_HIGH_LEVEL);
    EntryOf(address) = {address, size};
    gPeak = std::max(gPeak, gInUse += size);
}

void Uncount(void* address) {
    const ScopedTpl exclusive(TPL_HIGH_LEVEL);
    gInUse -= std::exchange(EntryOf(address).Size, 0);
}

EFI_STATUS EFIAPI AllocatePool(EFI_MEMORY_TYPE type, UINTN size, void** buffer) {
    const EFI_STATUS status = gAllocatePool(type, size, buffer);
    if (!EFI_ERROR(status)) {
        Count(*buffer, size);
    }
    return status;
}

EFI_STATUS EFIAPI FreePool(void* buffer) {
    Uncount(buffer);
    return gFreePool(buffer);
}

// Other types of pages are the firmware's own, such as the code of the images it loads.
EFI_STATUS EFIAPI AllocatePages(EFI_ALLOCATE_TYPE how, EFI_MEMORY_TYPE type, UINTN pages,
                                EFI_PHYSICAL_ADDRESS* memory) {
    const EFI_STATUS status = gAllocatePages(how, type, pages, memory);
    if (!EFI_ERROR(status) && type == EfiBootServicesData) {
        Count(reinterpret_cast<void*>(*memory), pages * EFI_PAGE_SIZE);
    }
    return status;
}

EFI_STATUS EFIAPI FreePages(EFI_PHYSICAL_ADDRESS memory, UINTN pages) {
    Uncount(reinterpret_cast<void*>(memory));
    return gFreePages(memory, pages);
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
    gTable = new Allocation[kTableSize]{};
    gAllocatePool = std::exchange(gBS->AllocatePool, AllocatePool);
    gFreePool = std::exchange(gBS->FreePool, FreePool);
    gAllocatePages = std::exchange(gBS->AllocatePages, AllocatePages);
    gFreePages = std::exchange(gBS->FreePages, FreePages);
    gTimer = Event::Periodic(std::chrono::seconds(1), [] { Trace("probe: pool %d peak %d", gInUse, gPeak); });
    return EFI_SUCCESS;
}
