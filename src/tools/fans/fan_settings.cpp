#include "tools/fans/fan_settings.h"

#include <algorithm>

namespace {

constexpr UINT32 kManualMinTemperature = 20;
constexpr UINT32 kPointSpacing = 5;
constexpr UINT32 kDefaultLowerDuty[FAN_VARIANT_COUNT] = {51, 153};

using Calibration = std::array<UINT8, 4>;
using Features = std::array<UINT8, 7>;
constexpr size_t kFeatureOfHeader[kFanHeaderCount] = {0, 2, 3, 4, 5};

template <typename Record>
std::optional<Record> ReadRecord(const VariableId& id) {
    Record record{};
    return EFI_ERROR(ReadVariableInto(id, record)) ? std::nullopt : std::optional(record);
}

FAN_VARIANT ChooseVariant(FAN_CONTROL_MODE control, bool dc_fan_detected) {
    const bool follows_detection = control == FAN_CONTROL_OFF || control == FAN_CONTROL_AUTO;
    return control == FAN_CONTROL_DC || (follows_detection && dc_fan_detected) ? FAN_VARIANT_DC : FAN_VARIANT_PWM;
}

FAN_PROFILE_MODE ModeOf(const SORELFAN_HEADER_BLOCK& block) {
    if (block.ControlMode == FAN_CONTROL_OFF) {
        return FAN_PROFILE_FULL_SPEED;
    }
    return block.Profile <= FAN_PROFILE_FULL_SPEED ? static_cast<FAN_PROFILE_MODE>(block.Profile)
                                                   : FAN_PROFILE_STANDARD;
}

void BuildPresetCurves(FAN_PROFILE_RECORD& record, const SORELFAN_CONFIG& config) {
    const SORELFAN_CONFIG::BaseCurve& base = config.Curves[FanIndex(record.Header)][record.Variant];
    for (size_t i = 0; i < kFanCurvePoints; ++i) {
        const UINT8 temperature = base.Temperature[i];
        record.Standard.Temperature[i] = temperature;
        record.Turbo.Temperature[i] = temperature - std::min(temperature, config.TurboOffsets[record.Variant][i]);
        record.Silent.Temperature[i] = temperature + config.SilentOffsets[record.Variant][i];
        record.Standard.Duty[i] = record.Turbo.Duty[i] = record.Silent.Duty[i] =
            i < std::size(base.Duty) ? base.Duty[i] : kFullDuty;
    }
}

void BuildManualCurve(FAN_PROFILE_RECORD& record, const SORELFAN_HEADER_BLOCK& block) {
    const UINT32 v = record.Variant;
    record.Manual = {
        {record.ManualMinTemperature, block.Point1.Temperature[v], block.Point2.Temperature[v],
         block.Point3.Temperature[v], kManualMaxTemperature},
        {record.LowerDuty, PercentToDuty(block.Point1.DutyPercent[v]), PercentToDuty(block.Point2.DutyPercent[v]),
         PercentToDuty(block.Point3.DutyPercent[v]), kFullDuty}};
    NormalizeManualCurve(record.Manual, record.ManualMinTemperature);
}

}  // namespace

FanProfileTable MakeDefaultFanProfiles() {
    FanProfileTable table;
    for (UINT32 header = FAN_HEADER_CPU; header <= FAN_HEADER_AIO_PUMP; ++header) {
        const bool is_chassis_fan = header != FAN_HEADER_CPU && header != FAN_HEADER_AIO_PUMP;
        for (FAN_VARIANT variant : {FAN_VARIANT_PWM, FAN_VARIANT_DC}) {
            table[FanIndex(header)].Records[variant] = {
                .Header = header,
                .Variant = variant,
                .FanOffSupported = is_chassis_fan && variant == FAN_VARIANT_DC,
                .FullSpeed = {{0, 100, 100, 100, 100}, {kFullDuty, kFullDuty, kFullDuty, kFullDuty, kFullDuty}},
                .ManualMinTemperature = kManualMinTemperature,
                .LowerDuty = kDefaultLowerDuty[variant]};
        }
    }
    return table;
}

void BuildFanProfiles(FanProfileTable& table, const SORELFAN_VARIABLE& settings, const SORELFAN_CONFIG& config) {
    const std::optional<Calibration> calibration = ReadRecord<Calibration>(kFanCalibrateDataVariable);
    const Features features = ReadRecord<Features>(kSetupHwmFeaturesVariable).value_or(Features{});
    for (size_t index = 0; index < kFanHeaderCount; ++index) {
        const SORELFAN_HEADER_BLOCK& block = settings[index];
        FanHeaderProfiles& header = table[index];
        header.Variant = ChooseVariant(block.ControlMode, features[kFeatureOfHeader[index]] == 1);
        if (index < std::tuple_size_v<Calibration>) {
            header.Records[header.Variant].LowerDuty =
                calibration ? PercentToDuty((*calibration)[index]) : kDefaultLowerDuty[header.Variant];
        }
        for (FAN_PROFILE_RECORD& record : header.Records) {
            record.Mode = ModeOf(block);
            record.FanOff = record.Variant == FAN_VARIANT_DC && record.Header != FAN_HEADER_CPU ? block.FanOff : 0;
            BuildPresetCurves(record, config);
            BuildManualCurve(record, block);
        }
    }
}

void StoreManualCurve(SORELFAN_HEADER_BLOCK& block, FAN_VARIANT variant, const FAN_CURVE& curve, UINT32 lower_duty) {
    const auto store = [&](SORELFAN_HEADER_BLOCK::Point& point, UINT32 temperature, UINT32 duty) {
        point.Temperature[variant] = static_cast<UINT8>(temperature);
        point.DutyPercent[variant] = static_cast<UINT8>(DutyToPercent(std::min(duty, kFullDuty)));
    };
    store(block.Point1, curve.Temperature[1], std::max(curve.Duty[1], lower_duty));
    store(block.Point2, curve.Temperature[2], curve.Duty[2]);
    store(block.Point3, std::min(curve.Temperature[3], kManualMaxTemperature),
          curve.Duty[3] < lower_duty ? kFullDuty : curve.Duty[3]);
}

void NormalizeManualCurve(FAN_CURVE& curve, UINT32 minimum) {
    UINT32(&temperature)[kFanCurvePoints] = curve.Temperature;
    temperature[0] = minimum;
    for (UINT32 i = 1; i < kFanCurvePoints; ++i) {
        temperature[i] = std::max(temperature[i], minimum + kPointSpacing * (i - 1));
    }
    temperature[4] = std::min(temperature[4], kManualMaxTemperature);
    temperature[3] = std::min(temperature[3], temperature[4]);
    temperature[2] = std::min(temperature[2], temperature[3] - kPointSpacing);
    temperature[1] = std::min(temperature[1], temperature[2] - kPointSpacing);
}
