#pragma once

#include "platform/uefi/types.h"

struct LEGACY_REGION_RANGE {
    UINT64 Address;
    UINT64 Size;
};

// Places small tables in the legacy F segment.
struct LEGACY_REGION_PLACEMENT_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("01FA319E-C36C-4F19-9D9D-D0290DBEE928");

    void* Reserved;
    EFI_STATUS(EFIAPI* Insert)(const void* data, UINTN alignment, UINTN size, LEGACY_REGION_RANGE* placed);
};
