// The one-click tuning mode in "Setup", kept in step with the two switches in "OcSettings" that carry its effect.
#pragma once

#include "setup/board_info.h"

enum OC_MODE : UINT8 {
    OC_MODE_POWER_SAVING,
    OC_MODE_NORMAL,
    OC_MODE_OPTIMAL,
    OC_MODE_CUSTOMIZED,
    OC_MODE_COUNT,
};

// The count is 0 when "Setup" is not cached.
OC_MODE_STATE GetOcMode();

// A new mode sets its switches and asks for a reset when setup ends.
EFI_STATUS SetOcMode(UINT8 mode);

// Turns the mode into Customized when the switches were changed in another way.
void SyncOcModeWithOcSettings();

// Accepts the switches as they are now.
void SaveOcModeState();
