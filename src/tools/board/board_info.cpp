#include "tools/board/board_info.h"

#include "boot/services/setup_services.h"
#include "engine/engine_state.h"
#include "platform/build_settings.h"
#include "platform/modules/board_sensors.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/state_reset.h"
#include "tools/fans/fan_profiles.h"

namespace {

constexpr std::u16string_view kAlarmColor = u"\x1b[;42;m";
constexpr std::u16string_view kLabelColor = u"\x1b[;37;m";
constexpr std::u16string_view kValueColor = u"\x1b[;45;m";
constexpr size_t kMaxTextLength = 80;

// The readings that the texts show as alarms: outside these millivolts, and from these degrees on.
struct Range {
    UINT64 Lowest;
    UINT64 Highest;
};
constexpr Range kCoreVoltageRange{0, 1630};
constexpr Range kDramVoltageRange{0, 2000};
constexpr Range k3V3Range{2970, 3630};
constexpr Range k5VRange{4500, 5500};
constexpr Range k12VRange{10800, 13200};
constexpr INT64 kCpuTooHot = 85;
constexpr INT64 kBoardTooHot = 60;

struct FAN_SENSOR_ROW {
    std::optional<FAN_HEADER> LimitOf;  // The header whose lower speed limit applies.
    bool IsFlowMeter = false;
};

// CPU FAN, CHA_FAN1 to 3, AIO PUMP and CPU_OPT; then headers that this board lacks, the last two of them flow meters.
constexpr auto gFanSensorTable = [] {
    std::array<FAN_SENSOR_ROW, 18> rows{
        {{FAN_HEADER_CPU}, {FAN_HEADER_CHA1}, {FAN_HEADER_CHA2}, {FAN_HEADER_CHA3}, {}, {FAN_HEADER_CPU}}};
    rows[16].IsFlowMeter = rows[17].IsFlowMeter = true;
    return rows;
}();

constexpr const CHAR16* gDimmSlotNames[] = {u"DIMM_A1", u"DIMM_A2", u"DIMM_B1", u"DIMM_B2"};

UINT64 gCpuRatioCache;

const StateReset kReset([] { gCpuRatioCache = 0; });

UINT64 ReadClockInfo(UINT32 CPU_CLOCK_INFO_PROTOCOL::* field) {
    const auto* info = LocateProtocol<CPU_CLOCK_INFO_PROTOCOL>();
    return info ? info->*field : 0;
}

INT64 ReadSensor(decltype(&HWM_SENSOR_PROTOCOL::GetFanSpeed) reader, size_t sensor) {
    const auto* monitor = LocateProtocol<HWM_SENSOR_PROTOCOL>();
    return monitor ? (monitor->*reader)(static_cast<UINT16>(sensor)) : 0;
}

UINT64 ReadRail(HWM_SENSOR_ID sensor) {
    return ReadSensor(&HWM_SENSOR_PROTOCOL::GetVoltageMv, sensor);
}

UINT64 ReadDegrees(HWM_SENSOR_ID sensor) {
    return ReadSensor(&HWM_SENSOR_PROTOCOL::GetTemperature, sensor) / 10;
}

UINT64 ReadFanSpeed(size_t row) {
    return row < gFanSensorTable.size() ? ReadSensor(&HWM_SENSOR_PROTOCOL::GetFanSpeed, HWM_FIRST_FAN + row) : 0;
}

std::u16string AlarmIf(bool alarm, const std::u16string& text) {
    return alarm ? std::u16string(kAlarmColor) + text : text;
}

std::u16string FormatVolts(UINT64 millivolts, Range allowed) {
    return AlarmIf(millivolts < allowed.Lowest || millivolts > allowed.Highest,
                   Format(u"%d.%03d V", millivolts / 1000, millivolts % 1000));
}

std::u16string FormatDegrees(BOARD_VALUE_ID id, INT64 too_hot) {
    const auto degrees = static_cast<INT64>(GetBoardValue(id));
    return AlarmIf(degrees >= too_hot, Format(u"%d°C", degrees));
}

std::u16string FormatRatio(UINT64 hundredths) {
    return Format(hundredths % 100 == 0 ? u"%d.%d x" : u"%d.%02d x", hundredths / 100, hundredths % 100);
}

std::u16string GetCpuName() {
    const auto* names = LocateProtocol<CPU_NAME_PROTOCOL>();
    const CPU_NAME_RECORD* record = nullptr;
    if (!names) {
        return u" ";
    }
    // The module's status says nothing more than the record does.
    names->GetCpuName(names, 0, &record);
    if (!record || !record->Name) {
        return u" ";
    }
    return Format(u"%a", LoadString8({reinterpret_cast<const UINT8*>(record->Name), kMaxTextLength}));
}

std::optional<std::u16string> FormatFan(size_t row, const SORELFAN_VARIABLE& settings) {
    if (row >= gFanSensorTable.size()) {
        return std::nullopt;
    }
    const UINT64 speed = ReadFanSpeed(row);
    if (speed == 0) {
        return Format(u"%s%s", kLabelColor, kNotAvailable);
    }
    const FAN_SENSOR_ROW& fan = gFanSensorTable[row];
    const UINT64 limit_step = fan.LimitOf ? settings[FanIndex(*fan.LimitOf)].LowerSpeedLimit : 0;
    constexpr UINT64 kFlowPerThousandPulses = 24;
    constexpr UINT64 kRpmPerLimitStep = 100;
    return AlarmIf(
        limit_step != 0 && speed <= (limit_step + 1) * kRpmPerLimitStep,
        fan.IsFlowMeter ? Format(u"%d L/M", speed * kFlowPerThousandPulses / 1000) : Format(u"%d RPM", speed));
}

}  // namespace

UINT64 GetBoardValue(BOARD_VALUE_ID id) {
    switch (id) {
    case BOARD_VALUE_CPU_FREQUENCY:
        return gCpuRatioCache != 0 ? ReadClockInfo(&CPU_CLOCK_INFO_PROTOCOL::CpuFrequency) : 0;
    case BOARD_VALUE_BASE_CLOCK:
        return ReadClockInfo(&CPU_CLOCK_INFO_PROTOCOL::BaseClock);
    case BOARD_VALUE_CORE_RATIO:
        return gCpuRatioCache = ReadClockInfo(&CPU_CLOCK_INFO_PROTOCOL::CoreRatio);
    case BOARD_VALUE_MEMORY_FREQUENCY:
        return ReadClockInfo(&CPU_CLOCK_INFO_PROTOCOL::MemoryFrequency);
    case BOARD_VALUE_MEMORY_SIZE:
        return ReadClockInfo(&CPU_CLOCK_INFO_PROTOCOL::MemorySize);
    case BOARD_VALUE_CPU_TEMPERATURE:
        return ReadDegrees(HWM_CPU_TEMPERATURE);
    case BOARD_VALUE_BOARD_TEMPERATURE:
        return ReadDegrees(HWM_BOARD_TEMPERATURE);
    case BOARD_VALUE_CORE_VOLTAGE:
        return ReadRail(HWM_CORE_VOLTAGE);
    case BOARD_VALUE_12V:
        return ReadRail(HWM_12V);
    case BOARD_VALUE_5V:
        return ReadRail(HWM_5V);
    case BOARD_VALUE_3V3:
        return ReadRail(HWM_3V3);
    case BOARD_VALUE_DRAM_VOLTAGE:
        return ReadVoltageProtocol(DRAM_VOLTAGE_PROTOCOL::kGuid);
    default:
        return id >= BOARD_VALUE_FIRST_FAN ? ReadFanSpeed(id - BOARD_VALUE_FIRST_FAN) : 0;
    }
}

UINT64 ReadVoltageProtocol(const EFI_GUID& rail) {
    UINT64 millivolts = 0;
    if (const auto* meter = LocateProtocol<DRAM_VOLTAGE_PROTOCOL>(rail)) {
        meter->GetVoltage(&millivolts);
    }
    return millivolts;
}

std::optional<std::u16string> GetBoardInfoText(BOARD_INFO_ID id) {
    const SORELFAN_VARIABLE* fan_settings = FindCachedFanSettings();
    if (!fan_settings || FindCachedVariable(kSetupVariable.Name, kSetupVariable.Guid).empty()) {
        return std::nullopt;
    }
    switch (id) {
    case BOARD_INFO_FIRMWARE:
        return Format(u"%a BIOS Ver. %a%a", gBuildSettings.Model, gBuildSettings.VersionMajor,
                      gBuildSettings.VersionMinor);
    case BOARD_INFO_CPU_NAME:
        return GetCpuName();
    case BOARD_INFO_CPU_FREQUENCY:
        return Format(u"%d MHz", GetBoardValue(BOARD_VALUE_CPU_FREQUENCY));
    case BOARD_INFO_BASE_CLOCK:
        return Format(u"%d MHz",
                      GetBoardValue(BOARD_VALUE_BASE_CLOCK) / CPU_CLOCK_INFO_PROTOCOL::kBaseClockUnitsPerMhz);
    case BOARD_INFO_CORE_RATIO:
        return FormatRatio(GetBoardValue(BOARD_VALUE_CORE_RATIO));
    case BOARD_INFO_CORE_VOLTAGE:
        return FormatVolts(GetBoardValue(BOARD_VALUE_CORE_VOLTAGE), kCoreVoltageRange);
    case BOARD_INFO_CPU_TEMPERATURE:
        return FormatDegrees(BOARD_VALUE_CPU_TEMPERATURE, kCpuTooHot);
    case BOARD_INFO_BOARD_TEMPERATURE:
        return FormatDegrees(BOARD_VALUE_BOARD_TEMPERATURE, kBoardTooHot);
    case BOARD_INFO_MEMORY:
        return Format(u"%d MB (DDR4 %dMHz)", GetBoardValue(BOARD_VALUE_MEMORY_SIZE),
                      GetBoardValue(BOARD_VALUE_MEMORY_FREQUENCY));
    case BOARD_INFO_MEMORY_FREQUENCY:
        return Format(u"%d MHz", GetBoardValue(BOARD_VALUE_MEMORY_FREQUENCY));
    case BOARD_INFO_DRAM_VOLTAGE:
        return FormatVolts(GetBoardValue(BOARD_VALUE_DRAM_VOLTAGE), kDramVoltageRange);
    case BOARD_INFO_DRAM_VOLTAGE_CD:  // The board has no third and fourth channel.
        return FormatVolts(0, {});
    case BOARD_INFO_MEMORY_SIZE:
        return Format(u"%d MB", GetBoardValue(BOARD_VALUE_MEMORY_SIZE));
    case BOARD_INFO_3V3:
        return FormatVolts(GetBoardValue(BOARD_VALUE_3V3), k3V3Range);
    case BOARD_INFO_5V:
        return FormatVolts(GetBoardValue(BOARD_VALUE_5V), k5VRange);
    case BOARD_INFO_12V:
        return FormatVolts(GetBoardValue(BOARD_VALUE_12V), k12VRange);
    default:
        return id >= BOARD_INFO_FIRST_FAN ? FormatFan(id - BOARD_INFO_FIRST_FAN, *fan_settings) : std::nullopt;
    }
}

std::optional<std::u16string> GetDimmInfoText(UINT8 slot) {
    if (slot >= std::size(gDimmSlotNames)) {
        return std::nullopt;
    }
    const auto* modules = LocateProtocol<DIMM_INFO_PROTOCOL>();
    DIMM_INFO_RECORD record{};
    if (!modules || EFI_ERROR(modules->GetDimmInfo(slot, &record))) {
        return FormatLabelledValue(gDimmSlotNames[slot], kNotAvailable);
    }
    return FormatLabelledValue(gDimmSlotNames[slot], Format(u"%s %dMB %dMHz", LoadString16(BytesOf(record.PartName)),
                                                            record.SizeMb, record.SpeedMhz));
}

std::u16string FormatLabelledValue(std::u16string_view label, std::u16string_view value) {
    return Format(u"%s%s: %s%s", kLabelColor, label, kValueColor, value);
}
