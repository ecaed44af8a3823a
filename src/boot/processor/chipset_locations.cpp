#include "boot/processor/chipset_locations.h"

#include <algorithm>
#include <span>

#include "platform/hardware.h"
#include "platform/services.h"
#include "platform/uefi/pci_io.h"

namespace {

constexpr PCI_BRIDGE_LOCATION kChipsetBridges[] = {
    {CPU_SIGNATURE_660F00, kAm4Package, 0, 2, 4}, {CPU_SIGNATURE_800F00, kAm4Package, 0, 1, 3},
    {CPU_SIGNATURE_810F00, kAm4Package, 0, 1, 2}, {CPU_SIGNATURE_820F00, kAm4Package, 0, 1, 2},
    {CPU_SIGNATURE_870F00, kAm4Package, 0, 1, 3},
};

constexpr PCI_BRIDGE_LOCATION kCpuSataBridges[] = {
    {CPU_SIGNATURE_660F00, kAm4Package, 0, 0, 0},
    {CPU_SIGNATURE_800F00, kAm4Package, 0, 8, 1},
    {CPU_SIGNATURE_810F00, kAm4Package, 0, 8, 2},
};

// Device id, then vendor id.
constexpr UINT32 kChipsetSataControllers[] = {0x43B51022, 0x43B61022, 0x43B71022, 0x43B81022, 0x43BD1022, 0x43C81022};

constexpr UINT16 kAhciClass = 0x0106;
constexpr UINT16 kNvmeClass = 0x0108;

std::optional<PCI_BRIDGE_LOCATION> FindBridge(std::span<const PCI_BRIDGE_LOCATION> bridges) {
    const auto bridge = std::ranges::find_if(
        bridges, [](const PCI_BRIDGE_LOCATION& row) { return HasCpuSignature(row.Signature, row.PackageType); });
    return bridge == bridges.end() ? std::nullopt : std::optional(*bridge);
}

std::optional<PciAddress> FindController(const DevicePath& path) {
    const EFI_HANDLE handle = path.Locate(EFI_PCI_IO_PROTOCOL::kGuid);
    auto* pci = handle ? HandleProtocol<EFI_PCI_IO_PROTOCOL>(handle) : nullptr;
    UINTN segment = 0;
    UINTN bus = 0;
    UINTN device = 0;
    UINTN function = 0;
    if (!pci || EFI_ERROR(pci->GetLocation(pci, &segment, &bus, &device, &function))) {
        return std::nullopt;
    }
    return PciAddress{static_cast<UINT8>(bus), static_cast<UINT8>(device), static_cast<UINT8>(function)};
}

}  // namespace

std::optional<PCI_BRIDGE_LOCATION> GetChipsetBridgeLocation() {
    return FindBridge(kChipsetBridges);
}

std::optional<PCI_BRIDGE_LOCATION> GetCpuSataBridgeLocation() {
    return FindBridge(kCpuSataBridges);
}

bool IsNonChipsetStorageController(const DevicePath& path, UINT32* pci_id) {
    const std::optional<PciAddress> controller = FindController(path);
    if (!controller) {
        return false;
    }
    const auto id = ReadPciConfig<UINT32>(*controller, kPciIdOffset);
    if (pci_id) {
        *pci_id = id;
    }
    if (controller->Device == 0 && controller->Function == 1 && std::ranges::count(kChipsetSataControllers, id) != 0) {
        return false;
    }
    const auto device_class = ReadPciConfig<UINT16>(*controller, kPciClassOffset);
    return device_class == kAhciClass || device_class == kNvmeClass;
}
