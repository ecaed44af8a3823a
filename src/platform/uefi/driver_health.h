#pragma once

#include "platform/uefi/hii.h"

enum EFI_DRIVER_HEALTH_STATUS : UINT32 {
    EfiDriverHealthStatusHealthy,
    EfiDriverHealthStatusRepairRequired,
    EfiDriverHealthStatusConfigurationRequired,
    EfiDriverHealthStatusFailed,
    EfiDriverHealthStatusReconnectRequired,
    EfiDriverHealthStatusRebootRequired,
};

// A list of these ends with a null handle.
struct EFI_DRIVER_HEALTH_HII_MESSAGE {
    EFI_HII_HANDLE HiiHandle;
    EFI_STRING_ID StringId;
    UINT64 MessageCode;
};

struct EFI_DRIVER_HEALTH_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("2A534210-9280-41D8-AE79-CADA01A2B127");
    using Self = EFI_DRIVER_HEALTH_PROTOCOL;

    EFI_STATUS(EFIAPI* GetHealthStatus)(Self*, EFI_HANDLE Controller, EFI_HANDLE Child, EFI_DRIVER_HEALTH_STATUS*,
                                        EFI_DRIVER_HEALTH_HII_MESSAGE** Messages, EFI_HII_HANDLE* FormHiiHandle);
    EFI_STATUS(EFIAPI* Repair)(Self*, EFI_HANDLE Controller, EFI_HANDLE Child, void* RepairNotify);
};
