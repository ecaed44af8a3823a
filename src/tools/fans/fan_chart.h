// Between a header's curves and the units of the curve editor, which are the same on every screen.
#pragma once

#include "platform/modules/fan_profile.h"

// The record as the editor takes it, with a Manual curve that lies within the header's limits.
FAN_PROFILE_RECORD MakeEditorRecord(FAN_PROFILE_RECORD record);

// Degrees and duties, the latter in steps of one percent.
FAN_CURVE ChartPointsToFanCurve(const FAN_CURVE& points);
