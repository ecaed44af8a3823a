#include "tools/board/storage_texts.h"

#include <algorithm>

#include "boot/disk/sata_port.h"
#include "boot/processor/chipset_locations.h"
#include "platform/hardware.h"
#include "platform/modules/board_sensors.h"
#include "platform/print.h"
#include "platform/state_reset.h"
#include "platform/uefi/disk.h"
#include "platform/uefi/pci_root_bridge.h"
#include "tools/board/ata_drive.h"
#include "tools/board/board_info.h"

namespace {

constexpr size_t kConnectorCount = 7;
constexpr size_t kM2Connector = 6;

constexpr UINT8 kIdeSubClass = 1;
constexpr UINT8 kRaidSubClass = 4;

constexpr PciAddress gGppBridgeTable[] = {
    {0, 2, 1}, {0, 2, 2}, {0, 2, 3}, {0, 2, 4}, {0, 2, 5}, {0, 1, 1}, {0, 1, 2}, {0, 1, 3}, {0, 1, 4}, {0, 1, 5},
    {0, 1, 6}, {0, 1, 7}, {0, 3, 1}, {0, 3, 2}, {0, 3, 3}, {0, 3, 4}, {0, 3, 5}, {0, 3, 6}, {0, 3, 7}, {0, 4, 1},
};

// Device id, then vendor id.
constexpr UINT32 kKnownChipsets[] = {0x43B01022, 0x43B11022, 0x43B21022, 0x43B31022, 0x43C61022};

// The function of the SATA controller behind its bridge.
constexpr UINT8 kChipsetSataFunction = 1;
constexpr UINT8 kSataFunctionOf800F00 = 2;
constexpr UINT8 kSataFunctionOf810F00 = 0;

// The processor's own SATA controller.
struct ProcessorSata {
    PciAddress FirstNode;  // The first PCI node on its drives' paths.
    PciAddress Controller;
    UINT32 M2Port;
};

std::vector<std::u16string> gStorageInfoTexts;

const StateReset kReset([] { gStorageInfoTexts.clear(); });

std::u16string SataLabel(size_t connector) {
    return Format(u"SATA6G_%d", connector + 1);
}

std::u16string ConnectorLabel(size_t connector) {
    return connector == kM2Connector ? u"M.2" : SataLabel(connector);
}

PciAddress Behind(PciAddress bridge, UINT8 function) {
    return {ReadPciConfig<UINT8>(bridge, kPciSecondaryBusOffset), 0, function};
}

ProcessorSata LocateProcessorSata(const PCI_BRIDGE_LOCATION& location) {
    const PciAddress bridge{location.Bus, location.Device, location.Function};
    if (location.Signature == CPU_SIGNATURE_660F00) {
        constexpr PciAddress kOnRootBus{0, 0x11, 0};
        return {kOnRootBus, kOnRootBus, 1};
    }
    return location.Signature == CPU_SIGNATURE_800F00 ? ProcessorSata{bridge, Behind(bridge, kSataFunctionOf800F00), 3}
                                                      : ProcessorSata{bridge, Behind(bridge, kSataFunctionOf810F00), 1};
}

std::optional<PciAddress> LocateChipsetSata() {
    const auto* info = LocateProtocol<CHIPSET_INFO_PROTOCOL>();
    if (!info || !info->Chipset || info->Chipset->GppIndex >= std::size(gGppBridgeTable) ||
        std::ranges::count(kKnownChipsets, UINT32{info->Chipset->ChipsetId}) == 0) {
        return std::nullopt;
    }
    return Behind(gGppBridgeTable[info->Chipset->GppIndex], kChipsetSataFunction);
}

UINT8 ReadSubClass(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL& root, PciAddress controller) {
    UINT8 sub_class = 0;
    root.Pci.Read(&root, EfiPciIoWidthUint8,
                  EFI_PCI_ADDRESS(controller.Bus, controller.Device, controller.Function, kPciClassOffset), 1,
                  &sub_class);
    return sub_class;
}

// `processor` is null for a drive on the chipset.
std::optional<size_t> FindConnector(EFI_DISK_INFO_PROTOCOL& disk, UINT8 sub_class, const PCI_DEVICE_PATH& node,
                                    const ProcessorSata* processor) {
    UINT32 channel = 0;
    UINT32 device = 0;
    if (sub_class == kRaidSubClass || EFI_ERROR(disk.WhichIde(&disk, &channel, &device))) {
        return std::nullopt;
    }
    if (sub_class == kIdeSubClass) {
        // The two masters come first on the board, then the two slaves; the second function serves the other ports.
        constexpr UINT8 kSecondIdeFunction = 5;
        constexpr size_t kDevicesPerChannel = 2;
        constexpr size_t kPortsPerFunction = 4;
        constexpr size_t kFirstSlave = 1;
        constexpr size_t kSecondMaster = 2;
        const size_t port = size_t{channel} * kDevicesPerChannel + device;
        const size_t board_port = port == kFirstSlave ? kSecondMaster : port == kSecondMaster ? kFirstSlave : port;
        return board_port + (node.Function == kSecondIdeFunction ? kPortsPerFunction : 0);
    }
    if (processor && channel == processor->M2Port && IsM2SataDrivePresent()) {
        return kM2Connector;
    }
    const SataPortLabels& labels = processor ? kProcessorSataLabels : kChipsetSataLabels;
    return channel < labels.size() ? std::optional<size_t>(labels[channel] - 1) : std::nullopt;
}

void DescribeDrive(EFI_DISK_INFO_PROTOCOL& disk, size_t connector) {
    if (connector >= kConnectorCount) {
        return;
    }
    // A drive that does not identify itself is still there: it shows with no model and no size.
    ATA_IDENTIFY_DATA identity{};
    UINT32 size = sizeof(identity);
    if (EFI_ERROR(disk.Identify(&disk, &identity, &size))) {
        identity = {};
    }
    const std::u16string model = GetAtaModel(identity);
    gStorageInfoTexts[connector] =
        identity.Configuration & ATA_IDENTIFY_DATA::kAtapi
            ? FormatLabelledValue(SataLabel(connector), Format(u"%s ATAPI", model))
            : FormatLabelledValue(ConnectorLabel(connector),
                                  Format(u"%s (%s)", model, FormatCapacity(GetAtaCapacity(identity))));
}

}  // namespace

void BuildStorageInfoTexts() {
    gStorageInfoTexts.clear();
    for (size_t connector = 0; connector < kConnectorCount; ++connector) {
        gStorageInfoTexts.push_back(FormatLabelledValue(ConnectorLabel(connector), kNotAvailable));
    }
    const std::optional<PCI_BRIDGE_LOCATION> sata_bridge = GetCpuSataBridgeLocation();
    const std::optional<PCI_BRIDGE_LOCATION> chipset_bridge = GetChipsetBridgeLocation();
    auto* root = LocateProtocol<EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL>();
    if (!sata_bridge || !chipset_bridge || !root) {
        return;
    }
    const ProcessorSata processor = LocateProcessorSata(*sata_bridge);
    for (EFI_HANDLE handle : LocateHandles(EFI_DISK_INFO_PROTOCOL::kGuid)) {
        const DevicePath path = DevicePath::OfHandle(handle).value_or(DevicePath());
        const std::optional<PCI_DEVICE_PATH> node = path.Find<PCI_DEVICE_PATH>();
        const auto starts_at = [&](const auto& place) {
            return node && node->Device == place.Device && node->Function == place.Function;
        };
        const bool on_chipset = starts_at(*chipset_bridge);
        if (on_chipset ? IsNonChipsetStorageController(path) : !starts_at(processor.FirstNode)) {
            continue;
        }
        const std::optional<PciAddress> controller = on_chipset ? LocateChipsetSata() : processor.Controller;
        if (!controller) {
            return;
        }
        auto& disk = *HandleProtocol<EFI_DISK_INFO_PROTOCOL>(handle);
        if (const auto connector =
                FindConnector(disk, ReadSubClass(*root, *controller), *node, on_chipset ? nullptr : &processor)) {
            DescribeDrive(disk, *connector);
        }
    }
}

std::optional<std::u16string> GetStorageInfoText(UINT8 connector) {
    return connector < gStorageInfoTexts.size() ? std::optional(gStorageInfoTexts[connector]) : std::nullopt;
}
