// The fan profiles as setup works with them: built from the cached settings, and written back to those and to the chip.
#pragma once

#include "tools/fans/fan_settings.h"

// Every header's record for both variants.
extern FanProfileTable gFanProfileDefaults;
// The record in use for each header. Other modules see this array under gFanProfileProtocolGuid.
extern std::array<FAN_PROFILE_RECORD, kFanHeaderCount> gFanProfiles;

// Null when "SorelFan" is not cached or too short.
SORELFAN_VARIABLE* FindCachedFanSettings();

// Rebuilds both tables and publishes gFanProfiles on a new handle, which tells the modules that watch for it.
void LoadFanProfiles();

// The choice goes into the cached "SorelFan", the tables and the chip. `points` counts only for Manual, and `fan_off`
// only for a DC fan in Manual.
void ApplyFanProfile(UINT32 header, FAN_PROFILE_MODE mode, const FAN_CURVE& points, FAN_VARIANT variant, bool fan_off);
