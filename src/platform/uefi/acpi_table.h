#pragma once

#include "platform/uefi/types.h"

struct EFI_ACPI_TABLE_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("FFE06BDD-6107-46A6-7BB2-5A9C7EC5275C");
    using Self = EFI_ACPI_TABLE_PROTOCOL;

    // The protocol publishes a copy of the table.
    EFI_STATUS(EFIAPI* InstallAcpiTable)(Self*, const void* Table, UINTN Size, UINTN* Key);
    EFI_STATUS(EFIAPI* UninstallAcpiTable)(Self*, UINTN Key);
};
