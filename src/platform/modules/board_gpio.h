// The general-purpose pins of the processor's controller hub (FCH) and of the board's own logic.
#pragma once

#include "platform/uefi/types.h"

constexpr UINT64 FchGpioRegister(UINT8 pin) {
    return 0xFED81500 + 4 * UINT64{pin};
}

constexpr UINT64 FchIoMuxRegister(UINT8 pin) {
    return 0xFED80D00 + UINT64{pin};
}

inline constexpr UINT32 kFchGpioLevel = 1 << 16;
inline constexpr UINT32 kFchGpioOutputEnable = 1 << 23;

// Both are low while a SATA drive sits in the first M.2 socket.
inline constexpr UINT8 kM2SataPin = 0x46;
inline constexpr UINT8 kM2PresencePin = 0x74;
static_assert(FchGpioRegister(kM2SataPin) == 0xFED81618 && FchGpioRegister(kM2PresencePin) == 0xFED816D0);

inline constexpr UINT64 kBoardGpioOutputEnable = 0xFEC30000;
inline constexpr UINT64 kBoardGpioInput = 0xFEC30004;
inline constexpr UINT64 kBoardGpioOutput = 0xFEC30008;

// The pins of the super I/O chip are read eight to a port, from here up.
inline constexpr UINT16 kSuperIoGpioPort = 0x29F;
