#pragma once

#include "platform/uefi/types.h"

// Lists the installed ACPI tables. The members that work on AML follow, and are left out.
struct EFI_ACPI_SDT_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("EB97088E-CFDF-49C6-BE4B-D906A5B20E86");

    UINT32 AcpiVersion;
    // `Table` starts with its four-letter signature; `Key` is that of EFI_ACPI_TABLE_PROTOCOL.
    EFI_STATUS(EFIAPI* GetAcpiTable)(UINTN Index, const CHAR8** Table, UINT32* Version, UINTN* Key);
};
