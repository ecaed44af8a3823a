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

    kAdvancedHeaderBackground,  // kHeaderBackground stretched to 1024 x 75
};

enum PinlistImage : uint16_t {
    // The buttons under the tree, 24 x 24.
    kExpandAll = 522,
    kExpandAllHover,
    kExpandAllFocused,
    kCollapseAll,
    kCollapseAllHover,
    kCollapseAllFocused,
    kTreePageDown,
    kTreePageDownHover,
    kTreePageDownFocused,
    kTreePageUp,
    kTreePageUpHover,
    kTreePageUpFocused,

    kSearchTitleIcon = 3401,  // 32 x 32
    kSearchHint,              // 64 x 64
};

enum InputPanelImage : uint16_t {
    kInputPanelIcon = 3420,  // 18 x 18
    kInputPanelIconActive,
    kWindowGrip,  // 48 x 12
};

}  // namespace image
