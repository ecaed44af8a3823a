#pragma once

// The parts of the Compatibility Support Module's interface that the boot manager uses.

#include "platform/uefi/device_path.h"

// Values of BBS_TABLE::BootPriority; the others rank the devices, 0 first.
inline constexpr UINT16 BBS_DO_NOT_BOOT_FROM = 0xFFFC;
inline constexpr UINT16 BBS_LOWEST_PRIORITY = 0xFFFD;
inline constexpr UINT16 BBS_UNPRIORITIZED_ENTRY = 0xFFFE;
inline constexpr UINT16 BBS_IGNORE_ENTRY = 0xFFFF;

inline constexpr UINT16 BBS_FLOPPY = 1;
inline constexpr UINT16 BBS_HARDDISK = 2;
inline constexpr UINT16 BBS_CDROM = 3;
inline constexpr UINT16 BBS_PCMCIA = 4;
inline constexpr UINT16 BBS_USB = 5;
inline constexpr UINT16 BBS_EMBED_NETWORK = 6;
inline constexpr UINT16 BBS_BEV_DEVICE = 0x80;

struct PACKED BBS_TABLE {
    UINT16 BootPriority;
    UINT32 Bus;
    UINT32 Device;
    UINT32 Function;
    UINT8 Class;
    UINT8 SubClass;
    UINT16 MfgStringOffset;
    UINT16 MfgStringSegment;
    UINT16 DeviceType;
    UINT16 StatusFlags;
    UINT16 BootHandlerOffset;
    UINT16 BootHandlerSegment;
    UINT16 DescStringOffset;
    UINT16 DescStringSegment;
    UINT32 Reserved[5];
    UINT8 AssignedDriveNumber;
    UINT32 Reserved2[2];
    UINT64 DeviceHandle;  // The two vendor words, in which this platform keeps the device's EFI_HANDLE.
};
static_assert(offsetof(BBS_TABLE, DeviceType) == 20 && offsetof(BBS_TABLE, DescStringOffset) == 28);
static_assert(offsetof(BBS_TABLE, AssignedDriveNumber) == 52 && offsetof(BBS_TABLE, DeviceHandle) == 61);
static_assert(sizeof(BBS_TABLE) == 69);

// In the path of a Block I/O handle that the module provides through INT 13h.
inline constexpr UINT8 BBS_LEGACY_DISK_DP = 0x09;

struct PACKED LEGACY_DISK_DEVICE_PATH {
    EFI_DEVICE_PATH_PROTOCOL Header = {BBS_DEVICE_PATH, BBS_LEGACY_DISK_DP, sizeof(LEGACY_DISK_DEVICE_PATH)};
    UINT8 Bus;
    UINT8 Device;
    UINT8 Function;
    UINT64 DriveNumber;
};

// One IDE channel.
struct PACKED HDD_INFO {
    UINT16 Status;
    UINT32 Bus;
    UINT32 Device;
    UINT32 Function;
    UINT16 CommandBaseAddress;
    UINT16 ControlBaseAddress;
    UINT16 BusMasterAddress;
    UINT8 HddIrq;
    UINT16 IdentifyDrive[2][256];  // Master and slave.
};
static_assert(offsetof(HDD_INFO, IdentifyDrive) == 21 && sizeof(HDD_INFO) == 1045);

struct EFI_LEGACY_BIOS_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("DB9A1E3D-45CB-4ABB-853B-E5387FDB2E2D");

    void* Int86;
    void* FarCall86;
    void* CheckPciRom;
    void* InstallPciRom;
    EFI_STATUS(EFIAPI* LegacyBoot)(EFI_LEGACY_BIOS_PROTOCOL* self, const EFI_DEVICE_PATH_PROTOCOL* boot_option,
                                   UINT32 load_options_size, void* load_options);
    void* UpdateKeyboardLedStatus;
    EFI_STATUS(EFIAPI* GetBbsInfo)(EFI_LEGACY_BIOS_PROTOCOL* self, UINT16* hdd_count, HDD_INFO** hdd_info,
                                   UINT16* bbs_count, BBS_TABLE** bbs_table);
};
