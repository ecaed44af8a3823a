#pragma once

#include <cstddef>

#include "platform/uefi/types.h"

// The fan profiles, as they are published to other modules.
inline constexpr EFI_GUID gFanProfileProtocolGuid = Guid("668A01C6-3A88-4C0A-9152-A1B83FB84196");

enum FAN_PROFILE_MODE : UINT32 {
    FAN_PROFILE_STANDARD = 0,
    FAN_PROFILE_SILENT = 1,
    FAN_PROFILE_TURBO = 2,
    FAN_PROFILE_MANUAL = 3,
    FAN_PROFILE_FULL_SPEED = 4,
};

inline constexpr size_t kFanCurvePoints = 5;

// Degrees Celsius and duties of 0 to 255. In a record that was converted for a chart they are x and y.
struct FAN_CURVE {
    UINT32 Temperature[kFanCurvePoints];
    UINT32 Duty[kFanCurvePoints];

    bool operator==(const FAN_CURVE&) const = default;
};

struct FAN_PROFILE_RECORD {
    UINT32 Header;
    FAN_PROFILE_MODE Mode;
    UINT32 Variant;
    UINT8 FanOffSupported;
    UINT8 FanOff;
    UINT8 Reserved[2];
    FAN_CURVE Standard;
    FAN_CURVE Turbo;
    FAN_CURVE Silent;
    FAN_CURVE FullSpeed;
    FAN_CURVE Manual;
    UINT32 ManualMinTemperature;
    UINT32 LowerDuty;

    // Null for an unknown mode.
    constexpr const FAN_CURVE* CurveOf(FAN_PROFILE_MODE mode) const {
        const FAN_CURVE* const curves[] = {&Standard, &Silent, &Turbo, &Manual, &FullSpeed};
        return mode <= FAN_PROFILE_FULL_SPEED ? curves[mode] : nullptr;
    }
};

static_assert(offsetof(FAN_PROFILE_RECORD, FanOff) == 13);
static_assert(sizeof(FAN_PROFILE_RECORD) == 224);
