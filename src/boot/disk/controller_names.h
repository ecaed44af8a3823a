#pragma once

#include <optional>
#include <string>

#include "platform/uefi/types.h"

struct ControllerName {
    std::u16string Name;
    bool IsChild = false;  // Given by the driver that made `child`, through the controller's entry for it.
};

// The name that the managing driver gives the controller, or `child` when it is not null.
std::optional<ControllerName> GetControllerDisplayName(EFI_HANDLE controller, EFI_HANDLE child);

// The name that a driver gives the device through a Component Name protocol: its own driver's, else that of the
// nearest parent that manages it as a child.
std::optional<std::u16string> GetDeviceDisplayName(EFI_HANDLE device);
