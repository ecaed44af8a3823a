#pragma once

#include "platform/uefi/tables.h"

// A configuration table.
struct DXE_SERVICES {
    static constexpr EFI_GUID kGuid = Guid("05AD34BA-6F02-4214-952E-4DA0398E2BB9");

    EFI_TABLE_HEADER Hdr;
    void* AddressSpaceServices[13];
    EFI_STATUS(EFIAPI* Dispatch)();
    void* Schedule;
    void* Trust;
    EFI_STATUS(EFIAPI* ProcessFirmwareVolume)(const void* Volume, UINTN Size, EFI_HANDLE* Handle);
};
static_assert(offsetof(DXE_SERVICES, ProcessFirmwareVolume) == 152);
