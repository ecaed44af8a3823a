#pragma once

#include <optional>
#include <string>

#include "platform/uefi/types.h"

// The name that a driver gives the device through a Component Name protocol: its own driver's, else that of the
// nearest parent that manages it as a child.
std::optional<std::u16string> GetDeviceDisplayName(EFI_HANDLE device);
