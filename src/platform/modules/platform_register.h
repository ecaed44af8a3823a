#pragma once

#include "platform/uefi/types.h"

// The board's own register file, in which the early boot phases leave what they measured and decided.
struct PLATFORM_REGISTER_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("9851740C-22E0-440D-9090-EF2D71C251C9");

    void* Reserved0;
    EFI_STATUS(EFIAPI* ReadRegister)(PLATFORM_REGISTER_PROTOCOL* self, UINT16 index, UINT8* value);
    void* Reserved2[2];
    // Fails while the registers are not to be trusted yet.
    EFI_STATUS(EFIAPI* GetStatus)(PLATFORM_REGISTER_PROTOCOL* self, UINT64* status);
};

inline constexpr UINT16 kPlatformRegisterBadgeVeto = 0x1278;
inline constexpr UINT16 kPlatformRegisterTemperatureOffset = 0x8290;
inline constexpr UINT16 kPlatformRegisterStockDivisor = 0x8328;
inline constexpr UINT16 kPlatformRegisterStockMultiplier = 0x8330;
inline constexpr UINT16 kPlatformRegisterCpuType = 0x83B0;
