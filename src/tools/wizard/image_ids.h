#pragma once

#include <cstdint>

// The pictures of the tuning wizard in the board's image package.
namespace image {

enum WizardImage : uint16_t {
    kWizardTitleIcon = 4700,  // 32 x 32, as are the next three
    kWizardDisk,
    kWizardWarning,
    kWizardSuccess,

    // 24 x 24
    kStepDone,
    kStepCurrent,
    kStepToCome,

    // 72 x 72
    kWizardCpu,
    kWizardMemory,
    kUsageDaily,
    kUsageGaming,
    kCoolerBox,
    kCoolerTower,
    kCoolerWater,
    kCoolerUnknown,
    kRaidPcie,
    kRaidSata,
    kRaidBackup,
    kRaidSpeed,
    kRaidArray,

    // 112 x 112: where each level puts the blocks.
    kRaid0Blocks,
    kRaid1Blocks,
    kRaid5Blocks,
    kRaid10Blocks,
};

}  // namespace image
