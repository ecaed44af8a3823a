// The modules that measure and describe the board.
#pragma once

#include "platform/uefi/types.h"

enum HWM_SENSOR_ID : UINT16 {
    HWM_CPU_TEMPERATURE = 823,
    HWM_BOARD_TEMPERATURE = 829,
    HWM_FIRST_FAN = 830,  // Eighteen tachometers follow each other.
    HWM_CORE_VOLTAGE = 848,
    HWM_3V3 = 849,
    HWM_5V = 850,
    HWM_12V = 851,
};

struct HWM_SENSOR_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("4F52A445-7682-45AB-CEB2-152E0C2DB4E6");

    INT32(EFIAPI* GetTemperature)(UINT16 sensor);  // Tenths of a degree Celsius.
    INT32(EFIAPI* GetVoltageMv)(UINT16 sensor);
    INT32(EFIAPI* GetFanSpeed)(UINT16 sensor);  // rpm
};

struct CPU_CLOCK_INFO_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("C95F8BD2-6C07-488D-95D3-603597ACFABF");
    static constexpr UINT32 kBaseClockUnitsPerMhz = 10000;

    UINT32 CpuFrequency;  // MHz
    UINT32 BaseClock;
    UINT32 CoreRatio;        // Hundredths
    UINT32 MemoryFrequency;  // MHz
    UINT32 MemorySize;       // MB
};

// Each measured rail has an interface of this shape under a GUID of its own.
struct DRAM_VOLTAGE_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("6895BF48-92A7-4AAE-BDC8-7E8B1231C4FF");

    void(EFIAPI* GetVoltage)(UINT64* millivolts);
};

inline constexpr EFI_GUID kCoreVoltageGuid = Guid("2AE82C66-56F0-47CC-AC88-6413DF3D2B13");
inline constexpr EFI_GUID kSocVoltageGuid = Guid("D9E31335-3EAE-43A0-927D-353E730E9C02");
inline constexpr EFI_GUID kChipsetCoreVoltageGuid = Guid("BA096440-09FB-4703-A9FB-10EF9CA40778");
inline constexpr EFI_GUID kChipsetIoVoltageGuid = Guid("B5C460EC-F065-4B46-A46C-57A579B0BDA3");
inline constexpr EFI_GUID kDramTerminationVoltageGuid = Guid("100B7135-7E0D-4F78-A011-5CBD6839E92A");
inline constexpr EFI_GUID kPllVoltageGuid = Guid("9655D846-8F47-4C1C-BC18-97C1837393AE");

struct CPU_NAME_RECORD {
    UINT64 Reserved[2];
    const CHAR8* Name;
};

struct CPU_NAME_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("F109F361-370C-4D9C-B1AB-7CA2D4C8B3FF");

    EFI_STATUS(EFIAPI* GetCpuName)(const CPU_NAME_PROTOCOL* self, UINTN processor, const CPU_NAME_RECORD** record);
};

struct DIMM_INFO_RECORD {
    CHAR16 PartName[52];
    UINT64 SizeMb;
    UINT64 SpeedMhz;
};
static_assert(offsetof(DIMM_INFO_RECORD, SizeMb) == 104);

struct DIMM_INFO_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("2B1A35EE-E799-40B4-A7BB-B3EA3535D1C7");

    EFI_STATUS(EFIAPI* GetDimmInfo)(UINT8 slot, DIMM_INFO_RECORD* record);
};

struct PACKED CHIPSET_RECORD {
    UINT8 Reserved0[29];
    UINT8 GppIndex;  // The root port that leads to the chipset; 0xFF for none.
    UINT8 Reserved30[11];
    UINT32 ChipsetId;  // Device id, then vendor id.
};
static_assert(offsetof(CHIPSET_RECORD, ChipsetId) == 41);

struct CHIPSET_INFO_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("DB4A79AC-5BBB-4625-A69E-FEBF9D6D95EB");

    UINT64 Reserved[3];
    const CHIPSET_RECORD* Chipset;
};
