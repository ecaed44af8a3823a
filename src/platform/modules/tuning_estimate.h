#pragma once

#include <cstddef>

#include "platform/setup_bytes.h"
#include "platform/uefi/types.h"

enum TUNING_SCENARIO : UINT8 { TUNING_SCENARIO_NONE, TUNING_SCENARIO_DAILY, TUNING_SCENARIO_GAMING };
enum TUNING_COOLER : UINT8 { TUNING_COOLER_BOX, TUNING_COOLER_TOWER, TUNING_COOLER_WATER, TUNING_COOLER_UNKNOWN };
enum TUNING_GAIN_KIND : UINT8 { TUNING_GAIN_CPU, TUNING_GAIN_DRAM };

// What the user told the wizard, as it stands in "Setup" at kSetupTuningAnswers.
struct TUNING_ANSWERS {
    TUNING_SCENARIO Scenario = TUNING_SCENARIO_NONE;
    TUNING_COOLER Cooler = TUNING_COOLER_BOX;
};
static_assert(sizeof(TUNING_ANSWERS) == kSetupTuningAnswers.Width);

// The board's overclocking module. Both calls go by the answers in setup's cached "Setup".
struct TUNING_ESTIMATE_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("B4FE32E9-2810-41E0-B443-1DFDAB14E0F0");

    UINT8(EFIAPI* EstimateGain)(TUNING_GAIN_KIND kind);  // Percent
    void(EFIAPI* ApplyTuning)();
};
