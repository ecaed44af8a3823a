// Fan curves in the coordinates of a chart: x grows with the temperature, and y falls as the duty rises.
#pragma once

#include <initializer_list>

#include "platform/modules/fan_profile.h"

// In place, for a chart of that size. Each coordinate is rounded to the nearest, the duty to a whole percent first.
constexpr void FanCurveToChartPoints(FAN_CURVE& curve, UINT32 width, UINT32 height) {
    constexpr UINT32 kHottest = 100;
    constexpr UINT32 kFullDuty = 255;
    for (size_t point = 0; point < kFanCurvePoints; ++point) {
        const UINT32 percent = (curve.Duty[point] * 100 + kFullDuty / 2) / kFullDuty;
        curve.Temperature[point] = (width * curve.Temperature[point] + kHottest / 2) / kHottest;
        curve.Duty[point] = percent < 100 ? (height * (100 - percent) + 50) / 100 : 0;
    }
}

// The same for all five curves of a header.
constexpr void ConvertProfileToChart(FAN_PROFILE_RECORD& record, UINT32 width, UINT32 height) {
    for (FAN_CURVE* curve : {&record.Standard, &record.Turbo, &record.Silent, &record.FullSpeed, &record.Manual}) {
        FanCurveToChartPoints(*curve, width, height);
    }
}
