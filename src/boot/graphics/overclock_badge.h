#pragma once

#include "platform/uefi/types.h"

// How far the processor runs above its stock clock; 0 when it does not, or when that cannot be told.
UINT32 GetCpuOverclockPercent();

// Members of HOOK_DRAW_QUIET_BOOT_LOGO: the badge under the logo and its percentage, from left to right.
void DrawOcBadge();
void DrawOcPercentTens();
void DrawOcPercentUnits();
void DrawOcPercentSign();
