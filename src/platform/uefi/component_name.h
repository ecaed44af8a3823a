#pragma once

#include "platform/uefi/types.h"

struct EFI_COMPONENT_NAME2_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("6A7A5CFF-E8D9-4F70-BADA-75AB3025CE14");
    // The older protocol has the same layout, and takes three-letter language codes.
    static constexpr EFI_GUID kVersion1Guid = Guid("107A772C-D5E1-11D4-9A46-0090273FC14D");
    using Self = EFI_COMPONENT_NAME2_PROTOCOL;

    // The names stay the driver's.
    EFI_STATUS(EFIAPI* GetDriverName)(Self*, const CHAR8* Language, const CHAR16** Name);
    EFI_STATUS(EFIAPI* GetControllerName)(Self*, EFI_HANDLE Controller, EFI_HANDLE Child, const CHAR8* Language,
                                          const CHAR16** Name);
    const CHAR8* SupportedLanguages;
};
