#include "boot/disk/device_suffix.h"

#include <utility>

#include "boot/processor/cpu_type.h"
#include "platform/hardware.h"
#include "platform/modules/board_gpio.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/uefi/disk.h"
#include "platform/uefi/legacy_bios.h"

namespace {

struct M2Route {
    CPU_TYPE_CODE Cpu;
    UINT8 Device;
    UINT8 Function;
    bool NeedsSataModule;  // The processor's SATA controller also serves ordinary ports.
    bool BootDeviceSuffix::* Slot;
};

constexpr M2Route kM2Routes[] = {
    {CPU_TYPE_FAMILY15_MODEL60, 0x11, 0, true, &BootDeviceSuffix::InM2Slot1},
    {CPU_TYPE_FAMILY17_MODEL00, 1, 1, false, &BootDeviceSuffix::InM2Slot1},
    {CPU_TYPE_FAMILY17_MODEL00, 8, 1, true, &BootDeviceSuffix::InM2Slot1},
    {CPU_TYPE_FAMILY17_MODEL00, 3, 3, false, &BootDeviceSuffix::InM2Slot2},
    {CPU_TYPE_FAMILY17_MODEL08, 1, 1, false, &BootDeviceSuffix::InM2Slot1},
    {CPU_TYPE_FAMILY17_MODEL08, 8, 1, true, &BootDeviceSuffix::InM2Slot1},
    {CPU_TYPE_FAMILY17_MODEL08, 3, 3, false, &BootDeviceSuffix::InM2Slot2},
    {CPU_TYPE_FAMILY17_MODEL10, 1, 6, false, &BootDeviceSuffix::InM2Slot1},
    {CPU_TYPE_FAMILY17_MODEL10, 8, 2, true, &BootDeviceSuffix::InM2Slot1},
};

// The strap is clear while a SATA module sits in the first M.2 slot.
bool IsM2StrapClear() {
    return (ReadMmio<UINT32>(FchGpioRegister(kM2PresencePin)) & kFchGpioLevel) == 0;
}

void MarkPciLocation(const PCI_DEVICE_PATH& node, bool strap_clear, BootDeviceSuffix& suffix) {
    suffix.OnboardFunction1 |= node.Device == 0 && node.Function == 1;
    const CPU_TYPE_CODE cpu = GetCpuTypeCode();
    for (const M2Route& route : kM2Routes) {
        if (route.Cpu == cpu && route.Device == node.Device && route.Function == node.Function &&
            (!route.NeedsSataModule || strap_clear)) {
            suffix.*route.Slot = true;
        }
    }
}

bool LeadsToDisk(const DevicePathNode& node) {
    return node.Is(MESSAGING_DEVICE_PATH, MSG_ATAPI_DP) || node.Is(MESSAGING_DEVICE_PATH, MSG_USB_DP) ||
           node.Is(MESSAGING_DEVICE_PATH, MSG_SATA_DP) || node.Is(BBS_DEVICE_PATH, BBS_LEGACY_DISK_DP);
}

const EFI_BLOCK_IO_MEDIA* GetMedia(EFI_HANDLE handle) {
    const auto* block_io = handle ? HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handle) : nullptr;
    return block_io ? block_io->Media : nullptr;
}

EFI_HANDLE FindParentBlockDevice(EFI_HANDLE handle) {
    const std::optional<DevicePath> path = DevicePath::OfHandle(handle);
    if (!path || path->empty()) {
        return nullptr;
    }
    return path->First(path->Nodes().size() - 1).Locate(EFI_BLOCK_IO_PROTOCOL::kGuid);
}

}  // namespace

BootDeviceSuffix GetBootDeviceSuffix(const DevicePath& path) {
    BootDeviceSuffix suffix;
    const bool strap_clear = IsM2StrapClear();
    // A disk without a known size ends nothing: the nodes behind it may still name an M.2 slot.
    bool size_asked = false;
    for (const DevicePathNode& node : path.Nodes()) {
        if (const auto pci = node.As<PCI_DEVICE_PATH>()) {
            MarkPciLocation(*pci, strap_clear, suffix);
        } else if (LeadsToDisk(node) && !std::exchange(size_asked, true)) {
            suffix.Text = GetMediaSizeSuffix(path);
            if (suffix.Text) {
                break;
            }
        }
    }
    return suffix;
}

std::optional<std::u16string> GetMediaSizeSuffix(const DevicePath& path) {
    constexpr UINT32 kUnknownBlockSize = 0xFFFF;
    constexpr UINT64 kMegabyte = 1 << 20;
    const EFI_BLOCK_IO_MEDIA* media = GetMedia(GetWholeDiskHandle(path.Locate(EFI_BLOCK_IO_PROTOCOL::kGuid)));
    if (!media || !media->MediaPresent || media->BlockSize == kUnknownBlockSize) {
        return std::nullopt;
    }
    return Format(u" (%dMB) ", (media->LastBlock + 1) * media->BlockSize / kMegabyte);
}

EFI_HANDLE GetWholeDiskHandle(EFI_HANDLE handle) {
    for (const EFI_BLOCK_IO_MEDIA* media = GetMedia(handle); media && media->LogicalPartition;
         media = GetMedia(handle)) {
        const EFI_HANDLE parent = FindParentBlockDevice(handle);
        if (!parent) {
            break;
        }
        handle = parent;
    }
    return handle;
}

std::u16string WithoutTrailingBlanks(std::u16string_view text) {
    return std::u16string(text.substr(0, text.find_last_not_of(u' ') + 1));
}
