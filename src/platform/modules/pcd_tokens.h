// The platform configuration values that the driver reads.
#pragma once

#include "platform/uefi/types.h"

inline constexpr UINTN kPcdBaseClock = 38;        // 32 bits, in ten-thousandths of a MHz.
inline constexpr UINTN kPcdOverclockFailed = 45;  // 8 bits; 1 after a boot that failed with the stored clocks.
inline constexpr UINTN kPcdSataRaidMode = 122;    // 8 bits; non-zero while the SATA ports are in RAID mode.
