// The modelled processor and its memory: eight cores of family 17h, and two DDR4 modules.
#pragma once

#include "platform/hardware.h"

// The clocks and voltages that the board chose at power-on from the stored tuning settings.
struct OperatingPoint {
    UINT32 CoreRatio;  // Hundredths
    UINT32 CoreMillivolts;
    UINT32 MemoryRate;  // MT/s
    UINT32 DramMillivolts;
};

const OperatingPoint& GetOperatingPoint();

inline constexpr UINT32 kBaseClockMhz = 100;

// In "OcSettings"; 0 leaves the choice to the board.
inline constexpr size_t kOcMemoryRateOffset = 3;  // 16 bits, MT/s
inline constexpr size_t kOcCoreRatioOffset = 5;

// Nothing for what the model leaves to the real processor.
std::optional<CpuidResult> ReadModelCpuid(UINT32 leaf);
UINT64 ReadModelMsr(UINT32 index);
UINT32 ReadModelSmn(UINT32 address);

// The clock, name, memory-module and platform-register protocols.
void InstallProcessor();
