#pragma once

#include <cstdint>

// The pictures of VEXO Mode in the board's image package.
namespace image {

enum VexoImage : uint16_t {
    // One for each tuning mode: a dial, 108 x 84, and three meters, 144 x 84.
    kOcDialPowerSaving = 0x704,
    kOcDialNormal,
    kOcDialOptimal,
    kOcDialCustomized,
    kOcMetersPowerSaving,
    kOcMetersNormal,
    kOcMetersOptimal,
    kOcMetersCustomized,

    // 18 x 18
    kInformationIcon = 3600,
    kTemperatureIcon,
    kDimmIcon,
    kDimmIconEmpty,
    kDriveIcon,
    kDriveIconEmpty,
    kTuningIcon,
    kBootPriorityIcon,
    kPreviousModeIcon,
    kNextModeIcon,
    kDefaultsIcon,
    kDefaultsIconActive,
    kSaveExitIcon,
    kSaveExitIconActive,
    kAdvancedIcon,
    kAdvancedIconActive,

    // 24 x 24
    kVoltageIcon,
    kBoardHeatIcon,
    kBootMenuIcon,

    kFanCardGrid,  // 244 x 151
};

}  // namespace image
