#pragma once

#include <cstdint>

// The pictures of the graphical setup in the board's image package.
namespace image {

enum SetupImage : uint16_t {
    kHeaderBackground = 3000,  // 1024 x 78
    kToolHeaderBackground,     // 1024 x 72
    kBrandMark,                // 28 x 28
    kBrandWordmark,            // 84 x 20
    kFaqCode,                  // 148 x 148

    kHelpIcon,     // 26 x 26
    kMonitorIcon,  // 18 x 18
    kLinkArrow,    // 15 x 28
    kTimingCell,   // 50 x 28

    // The icons of tool buttons, 18 x 18, each followed by its lit form.
    kBackIcon,
    kBackIconActive,
    kLanguageIcon,
    kLanguageIconActive,
    kPinIcon,
    kPinIconActive,
    kFanIcon,
    kFanIconActive,
    kWizardIcon,
    kWizardIconActive,
    kSearchIcon,
    kSearchIconActive,
    kLedIcon,
    kLedIconActive,
    kHistoryIcon,
    kHistoryIconActive,
    kDashboardIcon,
    kDashboardIconActive,
    kKeysIcon,
    kKeysIconActive,
    kFaqIcon,
    kFaqIconActive,
};

}  // namespace image
