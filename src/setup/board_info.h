// The board's live facts, by number. Pages never ask the hardware modules themselves.
#pragma once

#include <optional>
#include <string>

#include "platform/modules/fan_profile.h"
#include "platform/uefi/hii.h"
#include "setup/plug.h"

enum BOARD_VALUE_ID : INT32 {
    BOARD_VALUE_CPU_FREQUENCY = 0,      // MHz
    BOARD_VALUE_BASE_CLOCK = 1,         // 1/10000 MHz
    BOARD_VALUE_CORE_RATIO = 2,         // Hundredths
    BOARD_VALUE_CORE_VOLTAGE = 3,       // mV
    BOARD_VALUE_CPU_TEMPERATURE = 4,    // Degrees Celsius
    BOARD_VALUE_BOARD_TEMPERATURE = 5,  // Degrees Celsius
    BOARD_VALUE_MEMORY_FREQUENCY = 7,   // MHz
    BOARD_VALUE_DRAM_VOLTAGE = 8,       // mV
    BOARD_VALUE_MEMORY_SIZE = 10,       // MB
    BOARD_VALUE_12V = 11,               // mV
    BOARD_VALUE_5V = 12,
    BOARD_VALUE_3V3 = 13,
    BOARD_VALUE_FIRST_FAN = 14,  // rpm; one for each fan header
};

enum BOARD_INFO_ID : INT32 {
    BOARD_INFO_FIRMWARE = 0,
    BOARD_INFO_CPU_NAME = 1,
    BOARD_INFO_CPU_FREQUENCY = 2,
    BOARD_INFO_BASE_CLOCK = 3,
    BOARD_INFO_CORE_RATIO = 4,
    BOARD_INFO_CORE_VOLTAGE = 5,
    BOARD_INFO_CPU_TEMPERATURE = 6,
    BOARD_INFO_BOARD_TEMPERATURE = 7,
    BOARD_INFO_MEMORY = 8,
    BOARD_INFO_MEMORY_FREQUENCY = 9,
    BOARD_INFO_DRAM_VOLTAGE = 10,
    BOARD_INFO_DRAM_VOLTAGE_CD = 11,
    BOARD_INFO_MEMORY_SIZE = 12,
    BOARD_INFO_3V3 = 13,
    BOARD_INFO_5V = 14,
    BOARD_INFO_12V = 15,
    BOARD_INFO_FIRST_FAN = 16,  // One for each fan header
};

struct OC_MODE_STATE {
    UINT8 Mode = 0;
    UINT8 Count = 0;
};

// Kinds up to this one have one column more than their number; every other has a single, wider one.
inline constexpr UINT8 kLastColumnTimingKind = 3;

// Texts may hold colour escapes. A board that lacks a feature leaves its provider empty, which gives 0 or nothing.
struct BOARD_INFO_PROVIDERS {
    Plug<UINT64(BOARD_VALUE_ID)> GetBoardValue;
    Plug<std::optional<std::u16string>(BOARD_INFO_ID)> GetBoardInfoText;
    Plug<std::optional<std::u16string>(UINT8 slot)> GetDimmInfoText;
    Plug<std::optional<std::u16string>(UINT8 port)> GetStorageInfoText;

    Plug<OC_MODE_STATE()> GetOcMode;
    Plug<EFI_STATUS(UINT8 mode)> SetOcMode;
    Plug<void()> SyncOcModeWithOcSettings;

    Plug<void()> LoadFanProfiles;
    Plug<FAN_PROFILE_RECORD()> GetCpuFanProfile;

    // The kind of the timing question with that prompt; nothing for any other question.
    Plug<std::optional<UINT8>(EFI_STRING_ID prompt)> QueryDramTimingItem;
    // A question with a single column is asked with its kind as the column.
    Plug<std::u16string(EFI_STRING_ID prompt, UINT8 column)> GetDramTimingText;
};

extern BOARD_INFO_PROVIDERS gBoardInfo;
