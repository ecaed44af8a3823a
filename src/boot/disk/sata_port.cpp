#include "boot/disk/sata_port.h"

#include <algorithm>

#include "boot/processor/cpu_type.h"
#include "platform/device_path.h"
#include "platform/services.h"
#include "platform/uefi/disk.h"
#include "platform/uefi/pci_io.h"

namespace {

// Device id, then vendor id.
constexpr UINT32 kChipsetControllers[] = {0x43B51022, 0x43B61022, 0x43B71022, 0x43B81022, 0x43C81022};
constexpr UINT16 kProcessorAhciDeviceId = 0x7901;
constexpr UINT16 kProcessorAmdAhciDeviceId = 0x7904;

constexpr UINT8 kFchSataDevice = 0x11;

bool IsAt(const PCI_DEVICE_PATH& node, UINT8 device, UINT8 function) {
    return node.Device == device && node.Function == function;
}

SlotKind GetSlotKind(const PCI_DEVICE_PATH& controller) {
    switch (GetCpuTypeCode()) {
    case CPU_TYPE_FAMILY15_MODEL60:
        return IsAt(controller, kFchSataDevice, 0) ? SlotKind::kSharedWithM2 : SlotKind::kOrdinaryPort;
    case CPU_TYPE_FAMILY17_MODEL00:
    case CPU_TYPE_FAMILY17_MODEL08:
        return IsAt(controller, 0, 0)   ? SlotKind::kPciExpress
               : IsAt(controller, 0, 2) ? SlotKind::kSharedWithM2
                                        : SlotKind::kOrdinaryPort;
    case CPU_TYPE_FAMILY17_MODEL10:
        return IsAt(controller, 0, 0) ? SlotKind::kSharedWithM2 : SlotKind::kOrdinaryPort;
    default:
        return SlotKind::kOrdinaryPort;
    }
}

UINT32 ReadControllerId(const DevicePath& disk) {
    const EFI_HANDLE controller = disk.Locate(EFI_PCI_IO_PROTOCOL::kGuid);
    auto* pci = controller ? HandleProtocol<EFI_PCI_IO_PROTOCOL>(controller) : nullptr;
    UINT32 id = 0;
    return pci && !EFI_ERROR(pci->Pci.Read(pci, EfiPciIoWidthUint32, kPciIdOffset, 1, &id)) ? id : 0;
}

const SataPortLabels* FindPortLabels(const PCI_DEVICE_PATH& controller, UINT32 id) {
    if (IsAt(controller, 0, 1) && std::ranges::count(kChipsetControllers, id) != 0) {
        return &kChipsetSataLabels;
    }
    const auto device_id = static_cast<UINT16>(id >> 16);
    const bool processor_id = device_id == kProcessorAhciDeviceId || device_id == kProcessorAmdAhciDeviceId;
    if (IsAt(controller, kFchSataDevice, 0) || (processor_id && (IsAt(controller, 0, 2) || IsAt(controller, 0, 0)))) {
        return &kProcessorSataLabels;
    }
    return nullptr;
}

// In IDE mode the second controller function serves ports 4 and up.
UINT32 GetIdePortLabel(const PCI_DEVICE_PATH& controller, UINT32 channel, UINT32 device) {
    constexpr UINT8 kSecondIdeFunction = 5;
    return channel + 2 * device + (controller.Function == kSecondIdeFunction ? 4 : 0) + 1;
}

UINT32 GetAhciPortLabel(const DevicePath& disk, const PCI_DEVICE_PATH& controller, UINT32 port) {
    const SataPortLabels* labels = FindPortLabels(controller, ReadControllerId(disk));
    return labels && port < labels->size() ? (*labels)[port] : port + 1;
}

}  // namespace

SataPortInfo GetSataPortInfo(EFI_HANDLE disk) {
    const DevicePath path = DevicePath::OfHandle(disk).value_or(DevicePath());
    SataPortInfo info;
    std::optional<PCI_DEVICE_PATH> controller;
    bool ide_mode = false;
    for (const DevicePathNode& node : path.Nodes()) {
        if (const auto pci = node.As<PCI_DEVICE_PATH>()) {
            controller = pci;
            info.FirstM2 |= IsAt(*pci, 1, 1) || IsAt(*pci, 1, 6);
            info.SecondM2 |= IsAt(*pci, 3, 3);
        } else if (node.type() == MESSAGING_DEVICE_PATH) {
            ide_mode = node.sub_type() == MSG_ATAPI_DP;
        }
    }

    auto* disk_info = HandleProtocol<EFI_DISK_INFO_PROTOCOL>(disk);
    if (!controller || !disk_info) {
        return info;
    }
    info.Kind = GetSlotKind(*controller);
    UINT32 channel = 0;
    UINT32 device = 0;
    if (!EFI_ERROR(disk_info->WhichIde(disk_info, &channel, &device))) {
        info.Label =
            ide_mode ? GetIdePortLabel(*controller, channel, device) : GetAhciPortLabel(path, *controller, channel);
    }
    return info;
}
