#include "tools/fans/fan_chip.h"

#include <algorithm>

#include "platform/hardware.h"
#include "platform/modules/board_gpio.h"

namespace {

struct Wiring {
    UINT8 Channel;
    UINT8 GpioBit;
};

constexpr Wiring kWiring[kFanHeaderCount] = {{1, 1}, {2, 3}, {3, 4}, {4, 5}, {6, 2}};

// The pin that a header without wiring of its own switches: the first chassis header's.
constexpr UINT8 kUnwiredGpioBit = kWiring[FanIndex(FAN_HEADER_CHA1)].GpioBit;

constexpr UINT8 kSteepestSlope = FanChipChannel::kSlopeMask;

// In the chip's units, which are bytes.
struct Point {
    UINT8 Temperature;
    UINT8 Duty;
};

Point PointOf(const FAN_CURVE& curve, size_t index) {
    return {static_cast<UINT8>(curve.Temperature[index]), static_cast<UINT8>(curve.Duty[index])};
}

// The chip knows no falling or vertical segment: those get its steepest slope.
UINT8 FanSlope(Point from, Point to) {
    if (to.Temperature <= from.Temperature) {
        return kSteepestSlope;
    }
    const int eighths = (to.Duty - from.Duty) * FanChipChannel::kSlopeSteps / (to.Temperature - from.Temperature);
    return eighths < 0 ? kSteepestSlope : static_cast<UINT8>(std::min<int>(eighths, kSteepestSlope));
}

UINT8 ManualSlope(Point from, Point to) {
    return to.Duty < from.Duty ? 0 : FanSlope(from, to);
}

class ChannelWriter {
public:
    ChannelWriter(const FAN_CHIP_PROTOCOL& chip, FanChipChannel channel) : chip_(chip), channel_(channel) {}

    void Reset() const {
        for (UINT8 slope : {channel_.KneeSlope(), channel_.SecondKneeSlope(), channel_.ThirdKneeSlope()}) {
            chip_.WriteRegister(FanChipChannel::kKneeBank, slope, 0);
        }
        Write(channel_.OffTemperature(), FanChipChannel::kNeverOff);
    }

    void SetFullSpeed() const { Write(channel_.StartDuty(), kFullDuty); }

    void SetOneSegment(Point start, UINT8 full_temperature) const {
        SetFirstSegment(start, full_temperature, FanSlope(start, {full_temperature, kFullDuty}));
        Write(channel_.Hysteresis(), 0);
        Finish();
    }

    void SetTwoSegment(Point start, Point knee, UINT8 full_temperature) const {
        SetFirstSegment(start, full_temperature, FanSlope(start, knee));
        Write(channel_.Hysteresis(), 0);
        SetKnee(knee.Temperature, FanSlope(knee, {full_temperature, kFullDuty}));
        Finish();
    }

    void SetManual(Point start, Point knee, Point end, bool off_below_start) const {
        SetFirstSegment(start, end.Temperature, ManualSlope(start, knee));
        SetKnee(knee.Temperature, ManualSlope(knee, end));
        Finish();
        Write(channel_.OffTemperature(), off_below_start ? start.Temperature : FanChipChannel::kNeverOff);
    }

private:
    void Write(UINT8 index, UINT8 value) const { chip_.WriteRegister(FanChipChannel::kControlBank, index, value); }

    void Modify(UINT8 index, UINT8 mask, UINT8 bits) const {
        UINT8 value = 0;
        chip_.ReadRegister(FanChipChannel::kControlBank, index, &value);
        Write(index, static_cast<UINT8>((value & ~mask) | bits));
    }

    void SetFirstSegment(Point start, UINT8 full_temperature, UINT8 slope) const {
        Write(channel_.StartTemperature(), start.Temperature);
        Write(channel_.FullTemperature(), full_temperature);
        Write(channel_.StartDuty(), start.Duty);
        Modify(channel_.Slope(), FanChipChannel::kSlopeMask, slope);
    }

    void SetKnee(UINT8 temperature, UINT8 slope) const {
        chip_.WriteRegister(FanChipChannel::kKneeBank, channel_.KneeTemperature(), temperature);
        chip_.WriteRegister(FanChipChannel::kKneeBank, channel_.KneeSlope(), slope | FanChipChannel::kKneeEnabled);
        chip_.WriteRegister(FanChipChannel::kKneeBank, channel_.KneeHysteresis(), 0);
    }

    void Finish() const {
        Modify(channel_.Mode(), FanChipChannel::kAutomatic, FanChipChannel::kAutomatic);
        Modify(FanChipChannel::kUpdateRegister, FanChipChannel::kUpdate, FanChipChannel::kUpdate);
        Modify(FanChipChannel::kUpdateRegister, FanChipChannel::kUpdate, 0);
    }

    const FAN_CHIP_PROTOCOL& chip_;
    FanChipChannel channel_;
};

void SetBoardGpioBit(UINT64 address, UINT8 bit, bool level) {
    WriteMmio<UINT32>(address, (ReadMmio<UINT32>(address) & ~(1u << bit)) | UINT32{level} << bit);
}

}  // namespace

FanChipChannel ChannelOfHeader(FAN_HEADER header) {
    return FanChipChannel(kWiring[FanIndex(header)].Channel);
}

void ProgramFanChip(const FAN_CHIP_PROTOCOL& chip, const FAN_PROFILE_RECORD& record, FAN_PROFILE_MODE mode,
                    bool fan_off) {
    const FAN_CURVE* curve = record.CurveOf(mode);
    if (!curve) {
        return;
    }
    const auto point = [&](size_t index) { return PointOf(*curve, index); };
    const ChannelWriter channel(chip, ChannelOfHeader(static_cast<FAN_HEADER>(record.Header)));
    channel.Reset();
    if (mode == FAN_PROFILE_FULL_SPEED) {
        channel.SetFullSpeed();
    } else if (mode == FAN_PROFILE_MANUAL) {
        channel.SetManual(point(1), point(2), point(3), fan_off && record.Header != FAN_HEADER_CPU);
    } else if (record.Variant == FAN_VARIANT_DC) {
        channel.SetOneSegment(point(0), point(1).Temperature);
    } else {
        channel.SetTwoSegment(point(0), point(1), point(2).Temperature);
    }
}

void SetFanControlGpio(FAN_HEADER header, FAN_CONTROL_MODE control) {
    if (control == FAN_CONTROL_PWM || control == FAN_CONTROL_DC) {
        const UINT8 bit = FanIndex(header) < kFanHeaderCount ? kWiring[FanIndex(header)].GpioBit : kUnwiredGpioBit;
        SetBoardGpioBit(kBoardGpioOutputEnable, bit, true);
        SetBoardGpioBit(kBoardGpioOutput, bit, control == FAN_CONTROL_PWM);
    }
}
