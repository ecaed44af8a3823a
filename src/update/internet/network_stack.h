// The stored settings that decide whether the platform starts its network drivers.
#pragma once

#include "platform/uefi/types.h"

bool IsNetworkStackOn();

// Stores the settings, and the request to open the update utility after the reset that makes them count.
EFI_STATUS SwitchNetworkStackOn();
