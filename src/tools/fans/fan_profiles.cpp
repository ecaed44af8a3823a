#include "tools/fans/fan_profiles.h"

#include "boot/services/setup_services.h"
#include "platform/modules/platform_register.h"
#include "platform/services.h"
#include "platform/state_reset.h"
#include "tools/fans/fan_chip.h"

namespace {

std::array<FAN_PROFILE_RECORD, kFanHeaderCount> RecordsInUse(const FanProfileTable& table) {
    std::array<FAN_PROFILE_RECORD, kFanHeaderCount> records;
    for (size_t i = 0; i < kFanHeaderCount; ++i) {
        records[i] = table[i].InUse();
    }
    return records;
}

template <typename Record>
Record* FindCachedRecord(const VariableId& id) {
    static_assert(alignof(Record) == 1);
    const std::span<UINT8> bytes = FindCachedVariable(id.Name, id.Guid, sizeof(Record));
    return bytes.empty() ? nullptr : reinterpret_cast<Record*>(bytes.data());
}

// Nothing while the platform's registers cannot be read.
std::optional<UINT8> ReadCpuTemperatureOffset() {
    auto* registers = LocateProtocol<PLATFORM_REGISTER_PROTOCOL>();
    UINT64 status = 0;
    if (!registers || EFI_ERROR(registers->GetStatus(registers, &status))) {
        return std::nullopt;
    }
    UINT8 offset = 0;
    registers->ReadRegister(registers, kPlatformRegisterTemperatureOffset, &offset);
    return offset;
}

// A processor that may not get as hot as the others needs its fan up sooner.
void AdaptCpuCurves(SORELFAN_CONFIG& config, UINT8 temperature_offset) {
    constexpr UINT8 kKneeTemperature = 65;
    constexpr UINT8 kFullSpeedTemperature = 70;
    auto& curves = config.Curves[FanIndex(FAN_HEADER_CPU)];
    curves[FAN_VARIANT_PWM].Temperature[1] = static_cast<UINT8>(kKneeTemperature - temperature_offset);
    curves[FAN_VARIANT_PWM].Temperature[2] = curves[FAN_VARIANT_DC].Temperature[1] =
        static_cast<UINT8>(kFullSpeedTemperature - temperature_offset);
}

const StateReset kReset([] {
    gFanProfileDefaults = MakeDefaultFanProfiles();
    gFanProfiles = RecordsInUse(gFanProfileDefaults);
});

}  // namespace

FanProfileTable gFanProfileDefaults = MakeDefaultFanProfiles();
std::array<FAN_PROFILE_RECORD, kFanHeaderCount> gFanProfiles = RecordsInUse(gFanProfileDefaults);

SORELFAN_VARIABLE* FindCachedFanSettings() {
    return FindCachedRecord<SORELFAN_VARIABLE>(kSorelFanVariable);
}

void LoadFanProfiles() {
    const SORELFAN_VARIABLE* settings = FindCachedFanSettings();
    auto* config = FindCachedRecord<SORELFAN_CONFIG>(kSorelFanConfigVariable);
    const std::optional<UINT8> temperature_offset = ReadCpuTemperatureOffset();
    if (!settings || !config || !temperature_offset) {
        return;
    }
    if ((*settings)[FanIndex(FAN_HEADER_CPU)].Profile < FAN_PROFILE_MANUAL) {
        AdaptCpuCurves(*config, *temperature_offset);
    }
    BuildFanProfiles(gFanProfileDefaults, *settings, *config);
    gFanProfiles = RecordsInUse(gFanProfileDefaults);
    InstallProtocol(gFanProfileProtocolGuid, gFanProfiles.data());
}

void ApplyFanProfile(UINT32 header, FAN_PROFILE_MODE mode, const FAN_CURVE& points, FAN_VARIANT variant, bool fan_off) {
    const size_t index = FanIndex(header);
    SORELFAN_VARIABLE* settings = FindCachedFanSettings();
    if (!settings || index >= kFanHeaderCount || mode > FAN_PROFILE_FULL_SPEED || variant >= FAN_VARIANT_COUNT) {
        return;
    }
    SORELFAN_HEADER_BLOCK& block = (*settings)[index];
    FAN_PROFILE_RECORD& record = gFanProfileDefaults[index].Records[variant];
    FAN_PROFILE_RECORD& published = gFanProfiles[index];
    const bool is_dc = variant == FAN_VARIANT_DC;

    published.Mode = mode;
    if (mode == FAN_PROFILE_FULL_SPEED) {
        block.ControlMode = FAN_CONTROL_OFF;
    } else {
        // Automatic control already drives the variant that it detected: naming that variant would store, and log,
        // a change of control that the user never made.
        const bool automatic = block.ControlMode == FAN_CONTROL_AUTO && variant == gFanProfileDefaults[index].Variant;
        if (!automatic) {
            block.ControlMode = is_dc ? FAN_CONTROL_DC : FAN_CONTROL_PWM;
        }
        block.Profile = static_cast<UINT8>(mode);
    }
    if (mode == FAN_PROFILE_MANUAL) {
        if (is_dc && header != FAN_HEADER_CPU) {
            block.FanOff = published.FanOff = fan_off;
        }
        published.Manual = record.Manual = points;
        StoreManualCurve(block, variant, record.Manual, published.LowerDuty);
    }
    if (const auto* chip = LocateProtocol<FAN_CHIP_PROTOCOL>()) {
        ProgramFanChip(*chip, record, mode, is_dc && fan_off);
    }
}
