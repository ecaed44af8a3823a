#pragma once

#include "platform/uefi/types.h"

struct FAN_CHIP_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("6903637D-EDB3-4B98-A0C3-D4AC7E878BC3");

    void* Reserved[4];
    void(EFIAPI* ReadRegister)(UINT8 bank, UINT8 index, UINT8* value);
    void(EFIAPI* WriteRegister)(UINT8 bank, UINT8 index, UINT8 value);
};

// The registers of one of the chip's six outputs. Between StartTemperature and KneeTemperature the duty rises from
// StartDuty by Slope, from there by KneeSlope; at FullTemperature it is 255. A slope is in eighths of a step a degree.
class FanChipChannel {
public:
    static constexpr UINT8 kControlBank = 0;
    static constexpr UINT8 kKneeBank = 2;

    static constexpr UINT8 kNeverOff = 0x80;  // As OffTemperature: -128 degrees.
    static constexpr UINT8 kSlopeMask = 0x7F;
    static constexpr int kSlopeSteps = 8;        // Of a slope, for one step of duty a degree.
    static constexpr UINT8 kKneeEnabled = 0x80;  // In KneeSlope.
    static constexpr UINT8 kAutomatic = 0x80;    // In Mode.

    // Common to all channels: a pulse of kUpdate makes new settings take effect.
    static constexpr UINT8 kUpdateRegister = 0x0A;
    static constexpr UINT8 kUpdate = 0x80;

    // From 1.
    explicit constexpr FanChipChannel(UINT8 number)
        : control_(0x60 + 8 * (number <= 4 ? number - 1 : number + 3)),
          knee_(16 * (number - 1)),
          mode_(number <= 3   ? number + 0x14
                : number <= 5 ? number + 0x1A
                              : 0x92) {}

    // In kControlBank.
    constexpr UINT8 OffTemperature() const { return control_; }
    constexpr UINT8 StartTemperature() const { return control_ + 1; }
    constexpr UINT8 FullTemperature() const { return control_ + 2; }
    constexpr UINT8 StartDuty() const { return control_ + 3; }
    constexpr UINT8 Slope() const { return control_ + 4; }
    constexpr UINT8 Hysteresis() const { return control_ + 5; }
    constexpr UINT8 Mode() const { return mode_; }

    // In kKneeBank.
    constexpr UINT8 KneeTemperature() const { return knee_ + 0x10; }
    constexpr UINT8 KneeSlope() const { return knee_ + 0x11; }
    constexpr UINT8 KneeHysteresis() const { return knee_ + 0x13; }
    constexpr UINT8 SecondKneeSlope() const { return knee_ + 0x15; }
    constexpr UINT8 ThirdKneeSlope() const { return knee_ + 0x19; }

private:
    UINT8 control_;
    UINT8 knee_;
    UINT8 mode_;
};
