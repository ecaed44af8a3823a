#pragma once

#include "platform/uefi/types.h"

enum ATA_COMMAND : UINT8 {
    ATA_IDENTIFY_DEVICE = 0xEC,
    ATA_SECURITY_SET_PASSWORD = 0xF1,
    ATA_SECURITY_ERASE_PREPARE = 0xF3,
    ATA_SECURITY_ERASE_UNIT = 0xF4,
    ATA_SECURITY_DISABLE_PASSWORD = 0xF6,
};

struct ATA_SECURITY_STATUS {
    UINT16 Supported : 1;
    UINT16 Enabled : 1;
    UINT16 Locked : 1;
    UINT16 Frozen : 1;
    UINT16 CountExpired : 1;
    UINT16 EnhancedEraseSupported : 1;
};

struct PACKED ATA_IDENTIFY_DATA {
    static constexpr UINT16 kAtapi = 1 << 15;            // In Configuration.
    static constexpr UINT16 kAddressing48Bit = 1 << 10;  // In CommandSets.
    static constexpr UINT16 kLongSectorsMask = 0xD000;   // In SectorLayout.
    static constexpr UINT16 kLongSectors = 0x5000;
    static constexpr UINT16 kSolidState = 1;  // As RotationRate.

    UINT16 Configuration;
    UINT16 Words1[26];
    CHAR8 Model[40];  // The two characters of each word are swapped.
    UINT16 Words47[13];
    UINT32 Sectors28;
    UINT16 Words62[21];
    UINT16 CommandSets;
    UINT16 Words84[5];
    UINT16 EraseTime;  // The low byte counts two minutes each.
    UINT16 Words90[10];
    UINT64 Sectors48;
    UINT16 Words104[2];
    UINT16 SectorLayout;
    UINT16 Words107[10];
    UINT32 SectorWords;
    UINT16 Words119[9];
    ATA_SECURITY_STATUS Security;
    UINT16 Words129[88];
    UINT16 RotationRate;
    UINT16 Words218[38];
};
static_assert(offsetof(ATA_IDENTIFY_DATA, Sectors28) == 2 * 60 && offsetof(ATA_IDENTIFY_DATA, EraseTime) == 2 * 89);
static_assert(offsetof(ATA_IDENTIFY_DATA, SectorWords) == 2 * 117 && offsetof(ATA_IDENTIFY_DATA, Security) == 2 * 128);
static_assert(offsetof(ATA_IDENTIFY_DATA, RotationRate) == 2 * 217 && sizeof(ATA_IDENTIFY_DATA) == 512);

// The data of the security commands. A Control of 0 means the user password and the normal erase mode.
struct ATA_SECURITY_DATA {
    UINT16 Control;
    CHAR8 Password[32];
    UINT8 Reserved[478];
};
static_assert(sizeof(ATA_SECURITY_DATA) == 512);
