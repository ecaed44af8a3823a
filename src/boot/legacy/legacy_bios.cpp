#include "boot/legacy/legacy_bios.h"

#include <algorithm>

#include "platform/hardware.h"
#include "platform/services.h"
#include "platform/state_reset.h"
#include "platform/uefi/disk.h"

EFI_LEGACY_BIOS_PROTOCOL* gLegacyBios = nullptr;

namespace {

const StateReset kReset([] { gLegacyBios = nullptr; });

bool IsPathOfDrive(const DevicePath& path, const BBS_TABLE& entry) {
    const auto disk = path.Find<LEGACY_DISK_DEVICE_PATH>();
    return disk && disk->Bus == entry.Bus && disk->Device == entry.Device && disk->Function == entry.Function &&
           disk->DriveNumber == entry.AssignedDriveNumber;
}

// A real-mode pointer.
UINT64 GetBbsDescriptionAddress(const BBS_TABLE& entry) {
    constexpr UINT64 kParagraphSize = 16;
    return UINT64{entry.DescStringSegment} * kParagraphSize + entry.DescStringOffset;
}

}  // namespace

EFI_STATUS LocateLegacyBios() {
    if (!gLegacyBios) {
        gLegacyBios = LocateProtocol<EFI_LEGACY_BIOS_PROTOCOL>();
    }
    return gLegacyBios ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS ReadBbsInfo(BbsInfo& info) {
    if (const EFI_STATUS status = LocateLegacyBios(); EFI_ERROR(status)) {
        return status;
    }
    UINT16 channel_count = 0;
    UINT16 entry_count = 0;
    HDD_INFO* channels = nullptr;
    BBS_TABLE* entries = nullptr;
    const EFI_STATUS status = gLegacyBios->GetBbsInfo(gLegacyBios, &channel_count, &channels, &entry_count, &entries);
    if (!EFI_ERROR(status)) {
        info = {{channels, channels ? channel_count : 0u}, {entries, entries ? entry_count : 0u}};
    }
    return status;
}

std::optional<DevicePath> GetBbsHandlePath(const BBS_TABLE& entry) {
    return entry.DeviceHandle ? DevicePath::OfHandle(reinterpret_cast<EFI_HANDLE>(entry.DeviceHandle)) : std::nullopt;
}

bool IsUsbDevicePath(EFI_HANDLE handle) {
    const std::optional<DevicePath> path = handle ? DevicePath::OfHandle(handle) : std::nullopt;
    return path && std::ranges::any_of(std::initializer_list<UINT8>{MSG_USB_DP, MSG_USB_CLASS_DP, MSG_USB_WWID_DP},
                                       [&](UINT8 sub_type) { return path->Contains(MESSAGING_DEVICE_PATH, sub_type); });
}

std::optional<DevicePath> FindBbsEntryBlockIo(const BBS_TABLE& entry) {
    if (entry.DeviceType == BBS_CDROM) {
        return std::nullopt;
    }
    for (const EFI_HANDLE handle : LocateHandles(EFI_BLOCK_IO_PROTOCOL::kGuid)) {
        if (std::optional<DevicePath> path = DevicePath::OfHandle(handle); path && IsPathOfDrive(*path, entry)) {
            return path;
        }
    }
    return std::nullopt;
}

std::optional<DevicePath> FindBbsEntryPath(const BBS_TABLE& entry) {
    std::optional<DevicePath> path = GetBbsHandlePath(entry);
    return path ? path : FindBbsEntryBlockIo(entry);
}

bool HasBbsDescription(const BBS_TABLE& entry) {
    return GetBbsDescriptionAddress(entry) != 0;
}

std::u16string ReadBbsDescription(const BBS_TABLE& entry, size_t limit) {
    const UINT64 address = GetBbsDescriptionAddress(entry);
    std::u16string text;
    while (address != 0 && text.size() < limit) {
        const UINT8 character = ReadMmio<UINT8>(address + text.size());
        if (character == 0) {
            break;
        }
        text.push_back(character);
    }
    return text;
}
