// The stored fan settings, and the curves that follow from them.
#pragma once

#include <array>
#include <optional>

#include "engine/engine_state.h"
#include "platform/modules/fan_profile.h"

enum FAN_HEADER : UINT32 {
    FAN_HEADER_CPU = 14,
    FAN_HEADER_CHA1,
    FAN_HEADER_CHA2,
    FAN_HEADER_CHA3,
    FAN_HEADER_AIO_PUMP,
};

inline constexpr size_t kFanHeaderCount = 5;

// At least kFanHeaderCount for a number that is no header.
constexpr size_t FanIndex(UINT32 header) {
    return header - FAN_HEADER_CPU;
}

// How a header drives its fan.
enum FAN_VARIANT : UINT32 { FAN_VARIANT_PWM, FAN_VARIANT_DC, FAN_VARIANT_COUNT };

enum FAN_CONTROL_MODE : UINT8 { FAN_CONTROL_OFF, FAN_CONTROL_AUTO, FAN_CONTROL_DC, FAN_CONTROL_PWM };

inline constexpr UINT32 kFullDuty = 255;
inline constexpr UINT32 kManualMaxTemperature = 75;

struct SORELFAN_HEADER_BLOCK {
    struct Point {
        UINT8 Temperature[FAN_VARIANT_COUNT];
        UINT8 DutyPercent[FAN_VARIANT_COUNT];
    };

    FAN_CONTROL_MODE ControlMode;
    UINT8 Profile;  // A FAN_PROFILE_MODE.
    UINT8 Reserved2[6];
    UINT8 LowerSpeedLimit;  // The speed is shown as an alarm up to (limit + 1) x 100 rpm; 0 for never.
    Point Point3;
    Point Point2;
    Point Point1;
    UINT8 FanOff;
    UINT8 Reserved22[2];
};
static_assert(offsetof(SORELFAN_HEADER_BLOCK, Point1) == 17 && sizeof(SORELFAN_HEADER_BLOCK) == 24);

using SORELFAN_VARIABLE = std::array<SORELFAN_HEADER_BLOCK, kFanHeaderCount>;

struct SORELFAN_CONFIG {
    struct BaseCurve {
        UINT8 Temperature[kFanCurvePoints];
        UINT8 Duty[kFanCurvePoints - 1];
    };

    BaseCurve Curves[kFanHeaderCount][FAN_VARIANT_COUNT];
    UINT8 TurboOffsets[FAN_VARIANT_COUNT][kFanCurvePoints];
    UINT8 SilentOffsets[FAN_VARIANT_COUNT][kFanCurvePoints];
};
static_assert(offsetof(SORELFAN_CONFIG, TurboOffsets) == 90 && sizeof(SORELFAN_CONFIG) == 110);

inline constexpr VariableId kSorelFanVariable{u"SorelFan", kSetupGuid};
inline constexpr VariableId kSorelFanConfigVariable{u"SorelFanConfig", kSetupGuid};
// The lowest duty, in percent, at which each of the first four headers' fans still turns.
inline constexpr VariableId kFanCalibrateDataVariable{u"FanCalibrateData",
                                                      Guid("948343AC-A700-4FAB-91C1-AC27C16A0CC3")};
// Which headers were found to have a DC fan.
inline constexpr VariableId kSetupHwmFeaturesVariable{u"SetupHWMFeatures", kSetupGuid};

// One header's records, for each variant, and the variant in use.
struct FanHeaderProfiles {
    std::array<FAN_PROFILE_RECORD, FAN_VARIANT_COUNT> Records;
    FAN_VARIANT Variant = FAN_VARIANT_PWM;

    const FAN_PROFILE_RECORD& InUse() const { return Records[Variant]; }
};

using FanProfileTable = std::array<FanHeaderProfiles, kFanHeaderCount>;

// Before any setting is read: only the Full Speed curves are filled.
FanProfileTable MakeDefaultFanProfiles();

// Also reads the calibration and the detected fan types from NVRAM.
void BuildFanProfiles(FanProfileTable& table, const SORELFAN_VARIABLE& settings, const SORELFAN_CONFIG& config);

void StoreManualCurve(SORELFAN_HEADER_BLOCK& block, FAN_VARIANT variant, const FAN_CURVE& curve, UINT32 lower_duty);

// Keeps the points between `minimum` and kManualMaxTemperature, the inner ones at least five degrees apart.
void NormalizeManualCurve(FAN_CURVE& curve, UINT32 minimum);

constexpr UINT32 PercentToDuty(UINT32 percent) {
    return (percent * kFullDuty + 50) / 100;
}

constexpr UINT32 DutyToPercent(UINT32 duty) {
    return (duty * 200 + kFullDuty) / (2 * kFullDuty);
}
