// The modelled PCI tree: the chipset with its SATA controller and slots, and a graphics card in the first wide slot.
#pragma once

#include "platform/hardware.h"

inline constexpr PciAddress kChipsetRootPort{0, 1, 3};
inline constexpr PciAddress kChipsetSata{3, 0, 1};

// All ones where there is no device.
UINT8 ReadModelPciConfig(PciAddress address, UINT16 offset);

// The chipset information, and PCI I/O for the graphics card.
void InstallPciDevices();
