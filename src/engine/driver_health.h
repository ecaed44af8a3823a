// The health of the platform's drivers and their controllers, as setup lists it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/device_path.h"
#include "platform/uefi/driver_health.h"

struct CONTROL_INFO;

struct DRIVER_HEALTH_NODE {
    EFI_HANDLE Controller = nullptr;
    EFI_HANDLE Child = nullptr;  // Null for the controller itself.
    EFI_DRIVER_HEALTH_STATUS Status{};
};

// The controllers of the driver last given to RefreshDriverHealthControllers.
extern std::vector<DRIVER_HEALTH_NODE> gDriverHealthNodes;

// Drivers are numbered by their place among the handles that carry the Driver Health protocol. Nothing beyond the last.
std::optional<std::u16string> GetDriverHealthDriverName(size_t driver_index);

// Rebuilds gDriverHealthNodes and publishes their number in "DrvHealthCtrlCnt".
EFI_STATUS RefreshDriverHealthControllers(size_t driver_index);

// The controller's name and its present status; nothing when that cannot be read.
std::optional<std::u16string> GetDriverHealthControllerName(size_t node_index);

// Does what the node's status asks for. When that is configuration, `control` is made a link to the driver's form.
void ProcessDriverHealthItem(CONTROL_INFO& control, size_t node_index);

// EFI_SUCCESS when a Driver Health driver handles the device and it is healthy, if need be after a repair.
EFI_STATUS CheckBootDeviceHealth(const EFI_DEVICE_PATH_PROTOCOL* path);
