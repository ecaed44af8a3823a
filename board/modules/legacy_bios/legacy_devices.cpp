#include "board/modules/legacy_bios/legacy_devices.h"

#include <algorithm>

#include "boot/disk/controller_names.h"
#include "platform/device_path.h"
#include "platform/hardware.h"
#include "platform/pool.h"
#include "platform/print.h"
#include "platform/services.h"
#include "platform/text.h"
#include "platform/uefi/disk.h"

namespace {

constexpr UINT32 kOpticalBlockSize = 2048;

struct PACKED MasterBootRecord {
    static constexpr UINT16 kSignature = 0xAA55;
    static constexpr UINT8 kActive = 0x80;

    UINT8 BootCode[446];
    struct {
        UINT8 Status;
        UINT8 Extent[15];
    } Partitions[4];
    UINT16 Signature;
};
static_assert(sizeof(MasterBootRecord) == 512);

bool HasActivePartition(EFI_BLOCK_IO_PROTOCOL& disk) {
    const PoolBuffer block = PoolBuffer::Allocate(disk.Media->BlockSize);
    if (!block || EFI_ERROR(disk.ReadBlocks(&disk, disk.Media->MediaId, 0, block.size(), block.data()))) {
        return false;
    }
    const auto record = Load<MasterBootRecord>(block.span());
    return record && record->Signature == MasterBootRecord::kSignature &&
           std::ranges::any_of(record->Partitions,
                               [](const auto& partition) { return partition.Status == MasterBootRecord::kActive; });
}

std::optional<UINT16> Classify(EFI_BLOCK_IO_PROTOCOL& disk, const DevicePath& path) {
    if (disk.Media->LogicalPartition || !disk.Media->MediaPresent) {
        return std::nullopt;
    }
    if (disk.Media->BlockSize == kOpticalBlockSize) {
        return BBS_CDROM;
    }
    if (!HasActivePartition(disk)) {
        return std::nullopt;
    }
    return path.Contains(MESSAGING_DEVICE_PATH, MSG_USB_DP) ? BBS_USB : BBS_HARDDISK;
}

std::string NameDevice(EFI_HANDLE handle, const DevicePath& path) {
    const std::string model = Narrow(Trim(GetDeviceDisplayName(handle).value_or(u"Drive")));
    const auto sata = path.Find<SATA_DEVICE_PATH>();
    return sata ? Format("P%d: %a", sata->HBAPortNumber + 1, model) : model;
}

// The table points at its descriptions with real-mode pointers, so they have to lie in conventional memory.
void PlaceDescriptions(LegacyDevices& devices) {
    constexpr size_t kPageSize = 4096;
    constexpr EFI_PHYSICAL_ADDRESS kLastConventionalByte = 0x9FFFF;
    EFI_PHYSICAL_ADDRESS page = kLastConventionalByte;
    if (devices.Table.empty() || EFI_ERROR(gBS->AllocatePages(AllocateMaxAddress, EfiBootServicesData, 1, &page))) {
        return;
    }
    UINT16 offset = 0;
    for (size_t i = 0; i < devices.Table.size() && Fits(kPageSize, offset, devices.Names[i].size() + 1); ++i) {
        devices.Table[i].DescStringSegment = static_cast<UINT16>(page >> 4);
        devices.Table[i].DescStringOffset = offset;
        for (const char character : devices.Names[i] + '\0') {
            WriteMmio<UINT8>(page + offset++, character);
        }
    }
}

}  // namespace

LegacyDevices FindLegacyDevices() {
    LegacyDevices devices;
    for (const EFI_HANDLE handle : LocateHandles(EFI_BLOCK_IO_PROTOCOL::kGuid)) {
        const std::optional<DevicePath> path = DevicePath::OfHandle(handle);
        const std::optional<UINT16> type =
            path ? Classify(*HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handle), *path) : std::nullopt;
        if (type) {
            devices.Table.push_back({.BootPriority = BBS_UNPRIORITIZED_ENTRY,
                                     .DeviceType = *type,
                                     .DeviceHandle = reinterpret_cast<UINT64>(handle)});
            devices.Names.push_back(NameDevice(handle, *path));
        }
    }
    PlaceDescriptions(devices);
    return devices;
}
