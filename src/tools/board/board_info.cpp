#include "tools/board/board_info.h"

#include <algorithm>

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
    UINT32 InfoIndex;    // The text's BOARD_INFO_ID
    UINT64 LimitOffset;  // Of the lower speed limit's byte in "SorelFan"; 0 for none
    UINT16 SensorId;
    UINT16 Reserved[2] = {0xFFFF, 0xFFFF};
    UINT8 Present;  // The header is on this board
};

// CPU FAN, CHA_FAN1 to 3, AIO PUMP and CPU_OPT (which shares the CPU FAN's limit); then the headers that this board
// lacks: EXT FAN1 to 3, ASST1 to 5 FAN, Water Pump, AIO_PUMP, W_FLOW and W_FLOW2.
constexpr auto gFanSensorTable = [] {
    std::array<FAN_SENSOR_ROW, 18> rows{{
        {.InfoIndex = 16, .LimitOffset = 8, .SensorId = 830, .Present = 1},
        {.InfoIndex = 17, .LimitOffset = 32, .SensorId = 831, .Present = 1},
        {.InfoIndex = 18, .LimitOffset = 56, .SensorId = 832, .Present = 1},
        {.InfoIndex = 19, .LimitOffset = 80, .SensorId = 833, .Present = 1},
        {.InfoIndex = 20, .LimitOffset = 0, .SensorId = 834, .Present = 1},
        {.InfoIndex = 21, .LimitOffset = 8, .SensorId = 835, .Present = 1},
    }};
    for (UINT16 row = 6; row < rows.size(); ++row) {
        rows[row] = {
            .InfoIndex = 16u + row, .LimitOffset = 0, .SensorId = static_cast<UINT16>(830 + row), .Present = 0};
    }
    return rows;
}();

// The two water-flow meters count pulses, not turns.
constexpr bool IsFlowMeter(BOARD_INFO_ID id) {
    return id == 32 || id == 33;
}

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
    return row < gFanSensorTable.size() ? ReadSensor(&HWM_SENSOR_PROTOCOL::GetFanSpeed, gFanSensorTable[row].SensorId)
                                        : 0;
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

std::optional<std::u16string> FormatFan(BOARD_INFO_ID id, std::span<const UINT8> fan_settings) {
    const auto* fan = std::ranges::find(gFanSensorTable, static_cast<UINT32>(id), &FAN_SENSOR_ROW::InfoIndex);
    if (fan == gFanSensorTable.end()) {
        return std::nullopt;
    }
    constexpr UINT64 kRpmPerLimitStep = 100;
    const UINT64 limit = fan->LimitOffset != 0 && fan->LimitOffset < fan_settings.size()
                             ? (fan_settings[fan->LimitOffset] + 1) * kRpmPerLimitStep
                             : 0;
    const UINT64 speed =
        GetBoardValue(static_cast<BOARD_VALUE_ID>(BOARD_VALUE_FIRST_FAN + (fan - gFanSensorTable.begin())));
    if (speed == 0) {
        return Format(u"%s%s", kLabelColor, kNotAvailable);
    }
    constexpr UINT64 kFlowPerThousandPulses = 24;
    return AlarmIf(
        limit != kRpmPerLimitStep && speed <= limit,
        IsFlowMeter(id) ? Format(u"%d L/M", speed * kFlowPerThousandPulses / 1000) : Format(u"%d RPM", speed));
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
    const std::span<const UINT8> fan_settings = FindCachedVariable(kSorelFanVariable.Name, kSorelFanVariable.Guid);
    if (!FindCachedFanSettings() || FindCachedVariable(kSetupVariable.Name, kSetupVariable.Guid).empty()) {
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
        return FormatFan(id, fan_settings);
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
