#pragma once

#include <cstdint>

// The pictures that the toolkit expects in the board's image package. The art generator reads every image_ids.h and
// stops the build when the board has no drawing for one of the names.
namespace image {

enum ToolkitImage : uint16_t {
    // Switches, 96 x 28: two labelled halves, the chosen one lit.
    kSwitchOn = 100,
    kSwitchOff,
    kSwitchOnFocused,
    kSwitchOffFocused,
    kSwitchOnHover,
    kSwitchOffHover,
    kSwitchOnHoverFocused,
    kSwitchOffHoverFocused,
    kSwitchOnDisabled,
    kSwitchOffDisabled,

    // Toggles, 44 x 24: a switch without labels.
    kToggleOn,
    kToggleOff,
    kToggleOnFocused,
    kToggleOffFocused,
    kToggleOnHover,
    kToggleOffHover,
    kToggleOnHoverFocused,
    kToggleOffHoverFocused,
    kToggleOnDisabled,
    kToggleOffDisabled,

    // The arrow of a drop-down, 24 x 24, and those of the pickers, 64 x 24.
    kArrowDown,
    kArrowDownActive,
    kArrowDownDisabled,
    kStepUp,
    kStepUpActive,
    kStepDown,
    kStepDownActive,

    // An image button as a check box or radio button, 20 x 20. The ring is drawn over a focused, selected one.
    kCheckBox,
    kCheckBoxRing,
    kCheckBoxSelected,
    kCheckBoxSelectedHover,
    kRadio,
    kRadioRing,
    kRadioSelected,
    kRadioSelectedHover,

    // Tree rows, 16 x 16.
    kTreeExpanded,
    kTreeCollapsed,
    kTreeAdd,
    kTreeAddHot,

    kClockSettings,  // 18 x 18
    kGaugeFace,      // 200 x 200, as are the next two
    kGaugeNeedle,
    kGaugeCap,

    kActionRemove = 542,  // 10 x 10
    kActionRemoveHot,

    kFanPoint = 1027,  // 21 x 21
    kFanPointFocused,
    kFanPointHover,

    kFanStopped = 1837,  // 36 x 36, as are the spinner's frames
    kChartFill,

    // The spinner counts down from the first frame of a sequence.
    kSpinnerShortLast = 1839,
    kSpinnerShortFirst = 1844,
    kSpinnerLongLast = 1845,
    kSpinnerLongFirst = 1854,

    kBusyRing = 2323,  // 96 x 96, for a spinner that turns its image

    kCursorArrow = 2560,  // 32 x 32, pointing at the top left pixel
    kCursorHand,

    kPump = 2585,  // 36 x 36
};

}  // namespace image
