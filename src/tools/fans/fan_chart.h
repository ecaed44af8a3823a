// Between a header's curves and the units of the curve editor, which are the same on every screen.
#pragma once

#include "platform/modules/fan_profile.h"

// The record as the editor takes it.
FAN_PROFILE_RECORD MakeChartRecord(FAN_PROFILE_RECORD record);

// The same, with a Manual curve brought within the header's limits: for a curve that the page sets afresh, never for
// one that is only shown, which would then be shown and applied other than it is stored.
FAN_PROFILE_RECORD MakeEditorRecord(FAN_PROFILE_RECORD record);

// Degrees and duties, the latter in steps of one percent.
FAN_CURVE ChartPointsToFanCurve(const FAN_CURVE& points);
