#pragma once

#include <optional>
#include <vector>

#include "platform/bytes.h"

inline constexpr EFI_GUID kHobListGuid = Guid("7739F24C-93D7-11D4-9A3A-0090273FC14D");

inline constexpr UINT16 EFI_HOB_TYPE_HANDOFF = 0x0001;
inline constexpr UINT16 EFI_HOB_TYPE_GUID_EXTENSION = 0x0004;
inline constexpr UINT16 EFI_HOB_TYPE_UEFI_CAPSULE = 0x000B;
inline constexpr UINT16 EFI_HOB_TYPE_END_OF_HOB_LIST = 0xFFFF;

inline constexpr UINT32 BOOT_WITH_FULL_CONFIGURATION = 0x00;
inline constexpr UINT32 BOOT_ON_FLASH_UPDATE = 0x12;
inline constexpr UINT32 BOOT_IN_RECOVERY_MODE = 0x20;

struct EFI_HOB_GENERIC_HEADER {
    UINT16 HobType;
    UINT16 HobLength;
    UINT32 Reserved;
};

struct EFI_HOB_HANDOFF_INFO_TABLE {
    EFI_HOB_GENERIC_HEADER Header;
    UINT32 Version;
    UINT32 BootMode;
    EFI_PHYSICAL_ADDRESS MemoryLimits[5];
};
static_assert(sizeof(EFI_HOB_HANDOFF_INFO_TABLE) == 56);

struct EFI_HOB_UEFI_CAPSULE {
    EFI_HOB_GENERIC_HEADER Header;
    EFI_PHYSICAL_ADDRESS BaseAddress;
    UINT64 Length;
};

// Every HOB of a type, each with its header, in list order.
std::vector<ByteSpan> FindHobs(UINT16 type);

// The data of the first GUID-extension HOB of that name.
std::optional<ByteSpan> FindGuidHob(const EFI_GUID& name);

UINT32 GetBootMode();
