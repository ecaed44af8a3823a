/*
 * Holds the fan chip's registers as three banks of bytes and works out from them the duty of a
 * header. At installation the stored fan settings become profiles, and ProgramFanChip writes these
 * through kChip into the banks. GetFanDuty then reads the same banks, so a later write through the
 * protocol changes the duty at once.
 */
#include "board/modules/hardware/fan_controller.h"

#include <algorithm>

#include "platform/services.h"
#include "tools/fans/fan_chip.h"

namespace {

constexpr size_t kBankCount = 3;
// What the chip does until it is told otherwise.
constexpr FAN_PROFILE_RECORD kPowerOnProfile{.Standard = {{20, 65, 70}, {51, 179}}};

std::array<std::array<UINT8, 256>, kBankCount> gBanks;

// A bank that does not exist reads as all ones; an index cannot overrun, since a bank holds 256
// bytes.
void EFIAPI ReadRegister(UINT8 bank, UINT8 index, UINT8* value) {
    *value = bank < kBankCount ? gBanks[bank][index] : UINT8_MAX;
}

void EFIAPI WriteRegister(UINT8 bank, UINT8 index, UINT8 value) {
    if (bank < kBankCount) {
        gBanks[bank][index] = value;
    }
}

constexpr FAN_CHIP_PROTOCOL kChip{.ReadRegister = ReadRegister, .WriteRegister = WriteRegister};

// Temperatures below the start of a segment add nothing. The product comes before the division to
// keep the fraction: a slope of half kSlopeSteps turns 10 degrees into 5 duty steps.
int RiseOver(int degrees, UINT8 slope) {
    return std::max(degrees, 0) * (slope & FanChipChannel::kSlopeMask) / FanChipChannel::kSlopeSteps;
}

void ApplyStoredSettings() {
    const auto settings = Load<SORELFAN_VARIABLE>(ReadVariable(kSorelFanVariable).value_or(Bytes()));
    const auto config = Load<SORELFAN_CONFIG>(ReadVariable(kSorelFanConfigVariable).value_or(Bytes()));
    FanProfileTable table = MakeDefaultFanProfiles();
    if (settings && config) {
        BuildFanProfiles(table, *settings, *config);
    }
    for (const FanHeaderProfiles& header : table) {
        FAN_PROFILE_RECORD record = header.InUse();
        // Only the Standard curve gives way to the power-on one; Mode and FanOff stay as the
        // default table has them.
        if (!settings || !config) {
            record.Standard = kPowerOnProfile.Standard;
        }
        ProgramFanChip(kChip, record, record.Mode, record.FanOff);
    }
}

}  // namespace

UINT32 GetFanDuty(FAN_HEADER header, int degrees) {
    const FanChipChannel channel = ChannelOfHeader(header);
    const auto& control = gBanks[FanChipChannel::kControlBank];
    const auto& knee = gBanks[FanChipChannel::kKneeBank];
    // The off temperature is signed: a register of 0xFF means -1, so the fan still runs at 0
    // degrees.
    if (degrees < static_cast<INT8>(control[channel.OffTemperature()])) {
        return 0;
    }
    if (degrees >= control[channel.FullTemperature()]) {
        return kFullDuty;
    }
    const bool has_knee = knee[channel.KneeSlope()] & FanChipChannel::kKneeEnabled;
    // With a start at 40, a knee at 60 and 70 degrees, the first slope covers 20 degrees and the
    // knee slope the last 10. Without a knee the second part is zero.
    const int first_segment_end = has_knee ? std::min<int>(degrees, knee[channel.KneeTemperature()]) : degrees;
    const int duty = control[channel.StartDuty()] +
                     RiseOver(first_segment_end - control[channel.StartTemperature()], control[channel.Slope()]) +
                     RiseOver(degrees - first_segment_end, knee[channel.KneeSlope()]);
    return std::min<UINT32>(duty, kFullDuty);
}

void InstallFanController() {
    // Clearing has to come first, because ApplyStoredSettings fills these banks.
    gBanks = {};
    ApplyStoredSettings();
    InstallProtocol(&kChip);
}
