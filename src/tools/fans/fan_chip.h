#pragma once

#include "platform/modules/fan_chip.h"
#include "tools/fans/fan_settings.h"

// The chip's output for a header.
FanChipChannel ChannelOfHeader(FAN_HEADER header);

// Makes the record's header follow the record's curve of that mode. With `fan_off` a Manual fan stands still below
// its first point.
void ProgramFanChip(const FAN_CHIP_PROTOCOL& chip, const FAN_PROFILE_RECORD& record, FAN_PROFILE_MODE mode,
                    bool fan_off);

// Switches a header's output stage between PWM and DC; the other control modes change nothing. A header that the
// board does not wire switches the first chassis header's pin.
void SetFanControlGpio(FAN_HEADER header, FAN_CONTROL_MODE control);
