// The chipset's reset control register.
#pragma once

#include "platform/hardware.h"

inline constexpr UINT16 kResetControlPort = 0xCF9;
inline constexpr UINT8 kResetSystem = 0x02;
inline constexpr UINT8 kResetProcessor = 0x04;
inline constexpr UINT8 kResetFull = 0x08;  // The next reset is a whole power cycle.

inline bool IsFullResetRequested() {
    return (ReadPort<UINT8>(kResetControlPort) & kResetFull) != 0;
}

// A whole power cycle, at once.
[[noreturn]] inline void HardReset() {
    WritePort<UINT8>(kResetControlPort, kResetFull | kResetProcessor | kResetSystem);
    Halt();
}
