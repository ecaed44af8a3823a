// For the benchmark: reports once a second how much pool is in use that was allocated after this driver started.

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

EFI_STATUS EFIAPI AllocatePool(EFI_MEMORY_TYPE type, UINTN size, void** buffer) {
    const EFI_STATUS status = gAllocatePool(type, size, buffer);
    if (!EFI_ERROR(status)) {
        const ScopedTpl exclusive(TPL_HIGH_LEVEL);
        EntryOf(*buffer) = {*buffer, size};
        gPeak = std::max(gPeak, gInUse += size);
    }
    return status;
}

EFI_STATUS EFIAPI FreePool(void* buffer) {
    {
        const ScopedTpl exclusive(TPL_HIGH_LEVEL);
        gInUse -= std::exchange(EntryOf(buffer).Size, 0);
    }
    return gFreePool(buffer);
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
    gTable = new Allocation[kTableSize]{};
    gAllocatePool = std::exchange(gBS->AllocatePool, AllocatePool);
    gFreePool = std::exchange(gBS->FreePool, FreePool);
    gTimer = Event::Periodic(std::chrono::seconds(1), [] { Trace("probe: pool %d peak %d", gInUse, gPeak); });
    return EFI_SUCCESS;
}
