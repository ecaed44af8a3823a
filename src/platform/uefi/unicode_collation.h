#pragma once

#include "platform/uefi/types.h"

struct EFI_UNICODE_COLLATION_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("A4C751FC-23AE-4C3E-92E9-4964CF63F349");
    static constexpr EFI_GUID kVersion1Guid = Guid("1D85CD7F-F43D-11D2-9A0C-0090273FC14D");
    using Self = EFI_UNICODE_COLLATION_PROTOCOL;

    INTN(EFIAPI* StriColl)(Self*, const CHAR16* First, const CHAR16* Second);
    BOOLEAN(EFIAPI* MetaiMatch)(Self*, const CHAR16* String, const CHAR16* Pattern);
    void(EFIAPI* StrLwr)(Self*, CHAR16* String);
    void(EFIAPI* StrUpr)(Self*, CHAR16* String);
};
