// Two small interfaces that the driver offers to the other modules of the power-on sequence.
#pragma once

#include "platform/uefi/types.h"

// For a module that draws over the boot logo: tells the operating system that the logo is no longer displayed.
struct BGRT_INVALIDATE_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("73905351-EB4D-4637-A83B-D1BF6C1C48EB");

    EFI_STATUS(EFIAPI* InvalidateBgrtOnce)();
};

struct HOT_KEY_STATUS_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("42544F90-B0C2-42F2-884D-2769AE6599C5");

    // Polls the POST hot keys; EFI_NOT_READY while nothing has been asked for.
    EFI_STATUS(EFIAPI* ReadPostKeysHook)(BOOLEAN* EnterSetup, UINT32* BootFlow);
    void(EFIAPI* ClosePostKeyTimer)();
    void(EFIAPI* NoOperation)();
};
