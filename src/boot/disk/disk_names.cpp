#include "boot/disk/disk_names.h"

#include "boot/board_setup.h"
#include "boot/disk/controller_names.h"
#include "boot/disk/device_suffix.h"
#include "boot/disk/sata_port.h"
#include "boot/launch/boot_paths.h"
#include "boot/legacy/legacy_bios.h"
#include "boot/processor/cpu_type.h"
#include "platform/hardware.h"
#include "platform/modules/board_gpio.h"
#include "platform/print.h"
#include "platform/uefi/disk.h"
#include "platform/uefi/file_system.h"

namespace {

constexpr size_t kMaxModelLength = 99;

std::u16string GetLegacyDriveModel(EFI_HANDLE disk) {
    BbsInfo bbs;
    const std::optional<DevicePath> path = DevicePath::OfHandle(disk);
    if (path && !EFI_ERROR(ReadBbsInfo(bbs))) {
        for (const BBS_TABLE& entry : bbs.Entries) {
            if (FindBbsEntryPath(entry) == path) {
                return ReadBbsDescription(entry, kMaxModelLength);
            }
        }
    }
    return {};
}

std::u16string GetDriveModel(EFI_HANDLE disk) {
    const std::u16string name = GetDeviceDisplayName(disk).value_or(u"").substr(0, kMaxModelLength);
    const std::u16string model = WithoutTrailingBlanks(name);
    return model.empty() ? WithoutTrailingBlanks(GetLegacyDriveModel(disk)) : model;
}

// A GPIO pin tells whether the port that the first M.2 slot shares goes to its cable connector.
bool IsSharedPortOnConnector() {
    return GetCpuTypeCode() != CPU_TYPE_UNKNOWN && (ReadMmio<UINT32>(FchGpioRegister(kM2SataPin)) & kFchGpioLevel) != 0;
}

// A RAID volume has no port of its own.
bool IsRaidMode() {
    return ReadStoredSetupByte(kSetupSataMode) == kSataModeRaid ||
           ReadStoredSetupByte(kSetupNvmeRaidMode) == kNvmeRaidEnabled;
}

std::u16string FormatPlainName(std::u16string_view option, std::u16string_view model) {
    return model.empty() ? std::u16string(option) : Format(u"%s (%s)", option, model);
}

std::u16string FormatM2Name(std::u16string_view option, int slot, std::u16string_view model) {
    return model.empty() ? Format(u"M%d: %s", slot, option) : Format(u"%s (M%d: %s)", option, slot, model);
}

std::u16string FormatConnectorName(std::u16string_view option, const SataPortInfo& port, std::u16string_view model) {
    const bool maybe_first_m2 = port.FirstM2 || port.Kind == SlotKind::kSharedWithM2;
    if (port.Label && (port.Kind == SlotKind::kOrdinaryPort || (maybe_first_m2 && IsSharedPortOnConnector()))) {
        return Format(u"%s (P%d: %s)", option, *port.Label, model);
    }
    if (maybe_first_m2 || port.SecondM2) {
        return FormatM2Name(option, maybe_first_m2 ? 1 : 2, model);
    }
    return FormatPlainName(option, model);
}

}  // namespace

std::optional<std::u16string> BuildDriveOptionName(const BOOT_OPTION_RECORD& option) {
    const std::optional<DevicePath> path = ExpandShortHdDevicePath(option.DevicePath);
    if (!path || !path->Locate(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) {
        return Format(u"%s (Drive not present)", option.Name);
    }
    const EFI_HANDLE partition = path->Locate(EFI_BLOCK_IO_PROTOCOL::kGuid);
    const EFI_HANDLE disk = GetWholeDiskHandle(partition);
    if (disk == partition) {
        return std::nullopt;
    }
    const std::u16string model = GetDriveModel(disk);
    return IsRaidMode() ? FormatPlainName(option.Name, model)
                        : FormatConnectorName(option.Name, GetSataPortInfo(disk), model);
}

void RenameDriveBootOptions() {
    for (BOOT_OPTION_RECORD& option : gBootOptions) {
        if (IsShortHdDevicePath(option.DevicePath)) {
            option.Name = BuildDriveOptionName(option).value_or(option.Name);
        }
    }
}
