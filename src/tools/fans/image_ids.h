#pragma once

#include <cstdint>

// The pictures of the fan control page in the board's image package.
namespace image {

enum FanImage : uint16_t {
    kFanPageIcon = 4600,  // 32 x 32
    kFanChartGrid,        // 515 x 266

    // 24 x 24
    kFanHeaderIcon,
    kPumpHeaderIcon,
    kProfileStandard,
    kProfileSilent,
    kProfileTurbo,
    kProfileFullSpeed,
    kProfileManual,
};

}  // namespace image
