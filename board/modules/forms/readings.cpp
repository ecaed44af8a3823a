#include "board/modules/forms/readings.h"

#include "board/modules/forms/form_set.h"
#include "board_forms.h"
#include "platform/build_settings.h"
#include "platform/modules/board_sensors.h"
#include "platform/print.h"
#include "platform/services.h"

namespace {

using namespace board_forms;

constexpr CHAR16 kNotAvailable[] = u"N/A";

std::u16string Temperature(const HWM_SENSOR_PROTOCOL& sensors, UINT16 sensor) {
    const INT32 tenths = sensors.GetTemperature(sensor);
    return Format(u"%d°C / %d°F", tenths / 10, (tenths * 9 / 5 + 320) / 10);
}

std::u16string FanSpeed(const HWM_SENSOR_PROTOCOL& sensors, UINT16 sensor) {
    const INT32 rpm = sensors.GetFanSpeed(sensor);
    return rpm > 0 ? Format(u"%d RPM", rpm) : kNotAvailable;
}

std::u16string Voltage(const HWM_SENSOR_PROTOCOL& sensors, UINT16 sensor) {
    const INT32 millivolts = sensors.GetVoltageMv(sensor);
    return Format(u"%d.%03d V", millivolts / 1000, millivolts % 1000);
}

struct Reading {
    EFI_QUESTION_ID Question;
    EFI_STRING_ID Text;
    std::u16string (*Measure)(const HWM_SENSOR_PROTOCOL&, UINT16);
    UINT16 Sensor;
};

constexpr Reading kReadings[] = {
    {kCpuTemperature, kCpuTemperatureText, Temperature, HWM_CPU_TEMPERATURE},
    {kBoardTemperature, kBoardTemperatureText, Temperature, HWM_BOARD_TEMPERATURE},
    {kCpuFanSpeed, kCpuFanSpeedText, FanSpeed, HWM_FIRST_FAN},
    {kChassis1FanSpeed, kChassis1FanSpeedText, FanSpeed, HWM_FIRST_FAN + 1},
    {kChassis2FanSpeed, kChassis2FanSpeedText, FanSpeed, HWM_FIRST_FAN + 2},
    {kChassis3FanSpeed, kChassis3FanSpeedText, FanSpeed, HWM_FIRST_FAN + 3},
    {kPumpSpeed, kPumpSpeedText, FanSpeed, HWM_FIRST_FAN + 4},
    {kCpuOptionalFanSpeed, kCpuOptionalFanSpeedText, FanSpeed, HWM_FIRST_FAN + 5},
    {kCoreVoltage, kCoreVoltageText, Voltage, HWM_CORE_VOLTAGE},
    {kRail3V3, kRail3V3Text, Voltage, HWM_3V3},
    {kRail5V, kRail5VText, Voltage, HWM_5V},
    {kRail12V, kRail12VText, Voltage, HWM_12V},
};

struct ModuleTexts {
    EFI_STRING_ID Part;
    EFI_STRING_ID Size;
    EFI_STRING_ID Speed;
};

// What a text shows when nothing reports it; the forms may have been built with what the hardware reports.
const std::u16string kUnknownText = u"N/A";

constexpr ModuleTexts kModuleTexts[] = {
    {kDimmA1PartText, kDimmA1SizeText, kDimmA1SpeedText},
    {kDimmA2PartText, kDimmA2SizeText, kDimmA2SpeedText},
    {kDimmB1PartText, kDimmB1SizeText, kDimmB1SpeedText},
    {kDimmB2PartText, kDimmB2SizeText, kDimmB2SpeedText},
};

void ShowProcessor(EFI_HII_HANDLE forms) {
    const auto* names = LocateProtocol<CPU_NAME_PROTOCOL>();
    const CPU_NAME_RECORD* processor = nullptr;
    const bool named = names && !EFI_ERROR(names->GetCpuName(names, 0, &processor));
    SetTextUnlessHeld(forms, kProcessorNameText, named ? Format(u"%a", processor->Name) : kUnknownText);
    const auto* clocks = LocateProtocol<CPU_CLOCK_INFO_PROTOCOL>();
    SetTextUnlessHeld(forms, kMemorySizeText, clocks ? Format(u"%d MB", clocks->MemorySize) : kUnknownText);
    if (clocks) {
        SetText(forms, kProcessorSpeedText, Format(u"%d MHz", clocks->CpuFrequency));
        SetText(forms, kMemorySpeedText, Format(u"%d MHz", clocks->MemoryFrequency));
    }
}

void ShowMemoryModules(EFI_HII_HANDLE forms) {
    const auto* modules = LocateProtocol<DIMM_INFO_PROTOCOL>();
    for (UINT8 slot = 0; slot < std::size(kModuleTexts); ++slot) {
        DIMM_INFO_RECORD module{};
        if (modules && !EFI_ERROR(modules->GetDimmInfo(slot, &module))) {
            SetTextUnlessHeld(forms, kModuleTexts[slot].Part, LoadString16(BytesOf(module.PartName)));
            SetTextUnlessHeld(forms, kModuleTexts[slot].Size, Format(u"%d MB", module.SizeMb));
            SetText(forms, kModuleTexts[slot].Speed, Format(u"%d MHz", module.SpeedMhz));
        } else {
            // The forms may have been built with what a module in that slot reports.
            SetTextUnlessHeld(forms, kModuleTexts[slot].Part, kUnknownText);
            SetTextUnlessHeld(forms, kModuleTexts[slot].Size, kUnknownText);
        }
    }
}

}  // namespace

// The forms are built with the build settings' texts and the virtual hardware's, but an image may have been linked
// with settings of its own. What follows the operating point is written every time.
void ShowSystemInformation(EFI_HII_HANDLE forms) {
    SetTextUnlessHeld(forms, kModelText, Format(u"%a", gBuildSettings.Model));
    SetTextUnlessHeld(forms, kFirmwareVersionText,
                      Format(u"%a%a", gBuildSettings.VersionMajor, gBuildSettings.VersionMinor));
    SetTextUnlessHeld(forms, kFirmwareDateText, Format(u"%a", gBuildSettings.Date));
    ShowProcessor(forms);
    ShowMemoryModules(forms);
}

void ShowReading(EFI_HII_HANDLE forms, EFI_QUESTION_ID question) {
    const auto* sensors = LocateProtocol<HWM_SENSOR_PROTOCOL>();
    for (const Reading& reading : kReadings) {
        if (sensors && reading.Question == question) {
            SetText(forms, reading.Text, reading.Measure(*sensors, reading.Sensor));
        }
    }
}

void ShowAllReadings(EFI_HII_HANDLE forms) {
    for (const Reading& reading : kReadings) {
        ShowReading(forms, reading.Question);
    }
}
