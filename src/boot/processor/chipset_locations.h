#pragma once

#include "boot/processor/cpu_type.h"
#include "platform/device_path.h"

struct PCI_BRIDGE_LOCATION {
    CPU_SIGNATURE Signature;
    UINT8 PackageType;
    UINT8 Bus;
    UINT8 Device;
    UINT8 Function;
};

// The root port that leads to the chipset, and the bridge in front of the processor's own SATA controller. Nothing on
// a processor that the board does not know.
std::optional<PCI_BRIDGE_LOCATION> GetChipsetBridgeLocation();
std::optional<PCI_BRIDGE_LOCATION> GetCpuSataBridgeLocation();

// True when `path` leads through an AHCI or NVMe controller that is not the chipset's own. `pci_id` receives the
// controller's vendor and device id.
bool IsNonChipsetStorageController(const DevicePath& path, UINT32* pci_id = nullptr);
