#include "tools/fans/fan_chart.h"

#include <algorithm>

#include "setup/fan_chart_points.h"
#include "tools/fans/fan_settings.h"
#include "ui/containers/curve_point_layout.h"

namespace {

UINT32 Hundredths(UINT32 part, UINT32 whole) {
    return (part * 100 + whole / 2) / whole;
}

}  // namespace

FAN_PROFILE_RECORD MakeChartRecord(FAN_PROFILE_RECORD record) {
    ConvertProfileToChart(record, kFanChartWidth, kFanChartHeight);
    return record;
}

FAN_PROFILE_RECORD MakeEditorRecord(FAN_PROFILE_RECORD record) {
    FAN_CURVE& manual = record.Manual;
    for (size_t i = 0; i < kFanCurvePoints; ++i) {
        manual.Temperature[i] = std::max(manual.Temperature[i], record.ManualMinTemperature);
        manual.Duty[i] = std::max(manual.Duty[i], record.LowerDuty);
    }
    manual.Duty[kFanCurvePoints - 1] = kFullDuty;
    return MakeChartRecord(record);
}

FAN_CURVE ChartPointsToFanCurve(const FAN_CURVE& points) {
    FAN_CURVE curve;
    for (size_t i = 0; i < kFanCurvePoints; ++i) {
        const UINT32 height = kFanChartHeight - std::min<UINT32>(points.Duty[i], kFanChartHeight);
        curve.Temperature[i] = Hundredths(points.Temperature[i], kFanChartWidth);
        curve.Duty[i] = PercentToDuty(Hundredths(height, kFanChartHeight));
    }
    return curve;
}
