// How the platform asks for setup by itself, for instance after a failed overclock or a cleared CMOS.
#pragma once

#include <cstddef>

#include "platform/uefi/types.h"

struct PLATFORM_SETUP_REQUEST_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("3EBBF3E6-455B-4526-8645-AE5DF327FBCD");
    static constexpr UINT8 kSetupWanted = 1;

    UINT8 Reserved0;
    UINT8 FirstRequest;
    UINT8 SecondRequest;
    UINT8 Reserved1[29];
    void(EFIAPI* UpdateRequest)();
};
static_assert(offsetof(PLATFORM_SETUP_REQUEST_PROTOCOL, UpdateRequest) == 0x20);

struct PLATFORM_SETUP_PROMPT_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("E9B69347-0A01-43BE-99C1-85C0E146D4E0");
    // Prompt asks for setup with either of these.
    static constexpr EFI_STATUS kStatusEnterSetup = 0x88000001;
    static constexpr UINT8 kAnswerEnterSetup = 1;

    EFI_STATUS(EFIAPI* Prepare)(PLATFORM_SETUP_REQUEST_PROTOCOL* Request);
    EFI_STATUS(EFIAPI* Prompt)(UINT8* Answer);
};
