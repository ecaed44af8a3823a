#include "board/modules/hardware/sensors.h"

#include <cstdlib>

#include "board/modules/hardware/fan_controller.h"
#include "board/modules/hardware/processor.h"
#include "platform/modules/board_sensors.h"
#include "platform/services.h"

namespace {

struct Fan {
    FAN_HEADER Header;
    INT32 FullSpeed;  // 0 where nothing is plugged in.
};

// In the order of the tachometers; the second processor fan shares the first one's header.
constexpr Fan kFans[] = {
    {FAN_HEADER_CPU, 2200}, {FAN_HEADER_CHA1, 1500},     {FAN_HEADER_CHA2, 1400},
    {FAN_HEADER_CHA3, 0},   {FAN_HEADER_AIO_PUMP, 2800}, {FAN_HEADER_CPU, 2000},
};

// What the board reads at rest, before the drift.
constexpr INT32 kBoardTemperature = 325;  // Tenths of a degree.
constexpr INT32 kRail3V3 = 3312;          // Millivolts.
constexpr INT32 kRail5V = 5040;
constexpr INT32 kRail12V = 12096;

// Tenths of a degree that the processor warms for every five millivolts of core voltage, and that its fan cools it
// for every five steps of duty.
constexpr INT32 kHeatPerFiveMillivolts = 2;
constexpr INT32 kCoolingPerFiveDutySteps = 2;

// A fan turns this many duty steps faster than its duty alone would make it, so that it never stalls.
constexpr INT32 kFanSpeedFloor = 45;

// Runs up and down between -amplitude and amplitude. A step lasts 2^31 processor clocks, a little under a second.
INT32 Drift(INT32 amplitude, INT32 steps_per_cycle) {
    const auto step = static_cast<INT32>((ReadTimeStampCounter() >> 31) % steps_per_cycle);
    return std::abs(4 * step - 2 * steps_per_cycle) * amplitude / steps_per_cycle - amplitude;
}

// In tenths of a degree. The fan answers the heat and the heat the fan; a few rounds settle both.
INT32 CpuTemperature() {
    const INT32 uncooled = static_cast<INT32>(GetOperatingPoint().CoreMillivolts) * kHeatPerFiveMillivolts / 5 +
                           Drift(30, 46) + Drift(12, 7);
    INT32 temperature = uncooled;
    for (int round = 0; round < 3; ++round) {
        temperature =
            uncooled - static_cast<INT32>(GetFanDuty(FAN_HEADER_CPU, temperature / 10)) * kCoolingPerFiveDutySteps / 5;
    }
    return temperature;
}

INT32 EFIAPI GetTemperature(UINT16 sensor) {
    if (sensor == HWM_CPU_TEMPERATURE) {
        return CpuTemperature();
    }
    return sensor == HWM_BOARD_TEMPERATURE ? kBoardTemperature + Drift(8, 120) : 0;
}

INT32 EFIAPI GetVoltageMv(UINT16 sensor) {
    switch (sensor) {
    case HWM_CORE_VOLTAGE:
        return static_cast<INT32>(GetOperatingPoint().CoreMillivolts) + 8 * Drift(1, 8);
    case HWM_3V3:
        return kRail3V3 + 16 * Drift(1, 52);
    case HWM_5V:
        return kRail5V + 20 * Drift(1, 36);
    case HWM_12V:
        return kRail12V + 48 * Drift(1, 28);
    default:
        return 0;
    }
}

INT32 EFIAPI GetFanSpeed(UINT16 sensor) {
    const size_t index = sensor - HWM_FIRST_FAN;
    if (index >= std::size(kFans) || kFans[index].FullSpeed == 0) {
        return 0;
    }
    const auto duty = static_cast<INT32>(GetFanDuty(kFans[index].Header, CpuTemperature() / 10));
    const INT32 speed =
        kFans[index].FullSpeed * (duty + kFanSpeedFloor) / (static_cast<INT32>(kFullDuty) + kFanSpeedFloor);
    return duty == 0 ? 0 : speed + Drift(6, 5 + static_cast<INT32>(index));
}

void EFIAPI GetCoreVoltage(UINT64* millivolts) {
    *millivolts = GetVoltageMv(HWM_CORE_VOLTAGE);
}

template <UINT32 kDivisor>
void EFIAPI GetDramVoltage(UINT64* millivolts) {
    *millivolts = GetOperatingPoint().DramMillivolts / kDivisor;
}

template <UINT64 kMillivolts>
void EFIAPI GetFixedVoltage(UINT64* millivolts) {
    *millivolts = kMillivolts;
}

constexpr HWM_SENSOR_PROTOCOL kMonitor{GetTemperature, GetVoltageMv, GetFanSpeed};

constexpr std::pair<EFI_GUID, DRAM_VOLTAGE_PROTOCOL> kRails[] = {
    {kCoreVoltageGuid, {GetCoreVoltage}},
    {kSocVoltageGuid, {GetFixedVoltage<1025>}},
    {DRAM_VOLTAGE_PROTOCOL::kGuid, {GetDramVoltage<1>}},
    {kDramTerminationVoltageGuid, {GetDramVoltage<2>}},
    {kChipsetCoreVoltageGuid, {GetFixedVoltage<1050>}},
    {kChipsetIoVoltageGuid, {GetFixedVoltage<2500>}},
    {kPllVoltageGuid, {GetFixedVoltage<1800>}},
};

}  // namespace

void InstallSensors() {
    EFI_HANDLE handle = nullptr;
    InstallProtocol(&kMonitor, &handle);
    for (const auto& [guid, meter] : kRails) {
        InstallProtocol(guid, &meter, &handle);
    }
}
