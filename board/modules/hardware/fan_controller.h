#pragma once

#include "tools/fans/fan_settings.h"

// The duty, 0 to 255, at which the chip's registers run a header at that processor temperature.
UINT32 GetFanDuty(FAN_HEADER header, int degrees);

// The fan chip, set up from the stored fan settings as a board does early in its power-on.
void InstallFanController();
