// Firmware capsules, and the flash driver that each of them carries.
#pragma once

#include "platform/uefi/tables.h"

inline constexpr EFI_GUID FLASH_CAPSULE_GUID = Guid("4A3CA68B-7723-48FB-803D-578CC1FEC44D");
// The flash driver's file in the capsule's firmware image.
inline constexpr EFI_GUID gFlashDriverFileGuid = Guid("97AF1D95-203C-42DE-8D6B-D13EB7E5A55A");

struct PACKED FW_CAPSULE_HEADER {
    EFI_GUID CapsuleGuid;
    UINT32 HeaderSize;
    UINT32 Flags;
    UINT32 CapsuleImageSize;  // Of the whole file.
    UINT16 RomImageOffset;
};
static_assert(offsetof(FW_CAPSULE_HEADER, RomImageOffset) == 28);

// Describes the image that the driver came with.
struct PACKED FLASH_DRIVER_INFO {
    UINT8 Private0[25];
    const CHAR8* VersionPart1;
    const CHAR8* VersionPart2;
    UINT8 Private1[8];
    const CHAR8* Date;
    UINT8 Private2[4];
    UINT32* OptionWord;
    UINT32* ProgressWord;  // Counts down during a write.
    const CHAR8* Model;
    const CHAR8* ErrorText;  // Why the last write was refused.
};
static_assert(offsetof(FLASH_DRIVER_INFO, VersionPart1) == 25 && offsetof(FLASH_DRIVER_INFO, Date) == 49);
static_assert(offsetof(FLASH_DRIVER_INFO, OptionWord) == 61 && offsetof(FLASH_DRIVER_INFO, ErrorText) == 85);

struct FLASH_DRIVER_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("87D4C966-0B3D-486B-8D53-E5D1C9D82E40");
    using Progress = void(EFIAPI*)();
    // `File` is the whole capsule file. Any result but 0 is a refusal.
    using Operation = UINT32(EFIAPI*)(const void* File, Progress, UINTN Mode);

    void* Reserved;
    FLASH_DRIVER_INFO* Info;
    Operation UpdateFlash;
    Operation VerifyImage;
};
