#include "board/modules/raid/raid_driver.h"

#include <algorithm>

#include "board/modules/board_resources.h"
#include "board/modules/forms/form_set.h"
#include "board/modules/lent_variable.h"
#include "board/modules/raid/raid_volumes.h"
#include "board_forms.h"
#include "boot/post/restart_markers.h"
#include "platform/device_path.h"
#include "platform/print.h"
#include "platform/setup_bytes.h"
#include "platform/status_code.h"
#include "platform/uefi/ifr.h"
#include "raid_forms.h"

using namespace raid_form;

namespace {

constexpr UINT8 kDefaultStripSize = 16;

constexpr EFI_STRING_ID kVolumeLinkTexts[] = {raid_forms::kVolume0Text, raid_forms::kVolume1Text,
                                              raid_forms::kVolume2Text, raid_forms::kVolume3Text};
constexpr EFI_STRING_ID kDiskLinkTexts[] = {raid_forms::kDisk0Text, raid_forms::kDisk1Text, raid_forms::kDisk2Text,
                                            raid_forms::kDisk3Text};
static_assert(std::size(kDiskLinkTexts) == std::size(kRaidDrives));

// The forms' conditions test bytes, not bits.
struct FormBuffer : Config {
    UINT8 VolumeExists[kVolumeCount];
    UINT8 PortIsFree[kPortCount];
};
static_assert(sizeof(FormBuffer) == 117);

struct Driver {
    DevicePath Path;
    EFI_HII_HANDLE Forms = nullptr;
    UINT8 OpenVolume = 0;
} gDriver;

void ShowText(EFI_STRING_ID id, std::u16string_view text) {
    SetText(gDriver.Forms, id, std::u16string(text));
}

std::u16string NameOfVolume(size_t index) {
    return Format(u"Volume%d", index + 1);
}

std::u16string NameOfLevel(UINT8 code) {
    return Format(u"RAID %d", code == kCodeRaid1 ? 1 : code == kCodeRaid5 ? 5 : code == kCodeRaid10 ? 10 : 0);
}

void ClearChoices(FormBuffer& form) {
    form.Level = kCodeRaid0;
    form.StripSize = kDefaultStripSize;
    std::ranges::fill(form.Selection, 0);
}

// The volumes are no settings: discarding setup's changes must not bring the old list back.
void Publish(const RaidVolumes& volumes, FormBuffer& form) {
    form.FreePorts = form.CandidatePorts = volumes.FreePorts();
    form.Volumes = volumes.Mask();
    for (size_t port = 0; port < kPortCount; ++port) {
        form.PortIsFree[port] = form.FreePorts >> port & 1;
    }
    for (size_t index = 0; index < kVolumeCount; ++index) {
        const RaidVolumeRecord& volume = volumes.Records[index];
        form.VolumeExists[index] = volume.Ports != 0;
        ShowText(kVolumeLinkTexts[index],
                 Format(u"%s, %s, %d GB", NameOfVolume(index), NameOfLevel(volume.Level), volume.Gigabytes()));
    }
    WriteVariableAs(kConfigVariable, kVolatileBootOnly, form);
}

void OpenDisk(const RaidDrive& drive) {
    ShowText(kDiskModel, drive.Model);
    ShowText(kDiskSerial, drive.Serial);
    ShowText(kDiskSize, Format(u"%d GB", drive.Gigabytes));
    ShowText(kDiskBus, drive.Bus);
}

void OpenVolume(UINT8 index, FormBuffer& form) {
    const RaidVolumeRecord volume = RaidVolumes::Read().Records[index];
    gDriver.OpenVolume = index;
    form.MemberPorts = volume.Ports;
    ShowText(kVolumeName, NameOfVolume(index));
    ShowText(kVolumeLevel, NameOfLevel(volume.Level));
    ShowText(kVolumeSize, Format(u"%d GB", volume.Gigabytes()));
    ShowText(kVolumeStatus, u"Normal");
}

EFI_STATUS ChangeVolumes(const RaidVolumes& volumes, FormBuffer& form) {
    const EFI_STATUS status = volumes.Write();
    Publish(RaidVolumes::Read(), form);
    return status;
}

EFI_STATUS CreateVolume(FormBuffer& form) {
    RaidVolumes volumes = RaidVolumes::Read();
    RaidVolumeRecord volume{form.Level, 0};
    for (size_t port = 0; port < kPortCount; ++port) {
        volume.Ports |= (form.Selection[port] == kDiskSelected) << port;
    }
    const auto slot = std::ranges::find(volumes.Records, 0, &RaidVolumeRecord::Ports);
    if (slot == volumes.Records.end() || !volume.IsPossible() || (volume.Ports & ~volumes.FreePorts())) {
        return EFI_INVALID_PARAMETER;
    }
    Trace("RAID: new volume of level code %d on ports %02x", volume.Level, volume.Ports);
    *slot = volume;
    return ChangeVolumes(volumes, form);
}

EFI_STATUS DeleteOpenVolume(FormBuffer& form) {
    RaidVolumes volumes = RaidVolumes::Read();
    volumes.Records[gDriver.OpenVolume] = {};
    return ChangeVolumes(volumes, form);
}

EFI_STATUS FollowLink(EFI_QUESTION_ID link, FormBuffer& form) {
    const UINT8 index = IndexOfNth(link);
    if (link == kCreateVolume) {
        return CreateVolume(form);
    }
    if (link == raid_forms::kDeleteVolume) {
        return DeleteOpenVolume(form);
    }
    if (link == kCreateForm) {
        ClearChoices(form);
    } else if (index < kVolumeCount && link == Nth(kVolumeForm, index)) {
        OpenVolume(index, form);
    } else if (index < std::size(kRaidDrives) && (link == Nth(kPortForm, index) || link == Nth(kDiskForm, index))) {
        OpenDisk(kRaidDrives[index]);
    }
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Callback(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, EFI_BROWSER_ACTION action, EFI_QUESTION_ID question,
                           UINT8 type, EFI_IFR_TYPE_VALUE*, EFI_BROWSER_ACTION_REQUEST*) {
    if (action == EFI_BROWSER_ACTION_DEFAULT_STANDARD) {
        return std::ranges::count(raid_forms::kKeptFields, question) > 0 ? EFI_SUCCESS : EFI_UNSUPPORTED;
    }
    const MutableByteSpan buffer = BorrowSetupVariable(kConfigVariable);
    std::optional<FormBuffer> form = Load<FormBuffer>(buffer);
    if (action != EFI_BROWSER_ACTION_CHANGING || type != EFI_IFR_TYPE_REF || !form) {
        return EFI_UNSUPPORTED;
    }
    const EFI_STATUS status = FollowLink(question, *form);
    Store(buffer, 0, *form);
    return status;
}

constexpr EFI_HII_CONFIG_ACCESS_PROTOCOL kConfigAccess{ExtractNoConfig, RouteNoConfig, Callback};

bool IsWanted(const RaidVolumes& volumes) {
    const Bytes setup = ReadVariable(board_forms::kSetupVariable).value_or(Bytes());
    return Load<UINT8>(setup, kSetupSataMode).value_or(0) != 0 || volumes.Mask() != 0 ||
           ReadVariableAs<UINT8>(kWizardRaidMarker).value_or(0) != 0;
}

}  // namespace

void InstallRaidDriver() {
    const RaidVolumes volumes = RaidVolumes::Read();
    if (!IsWanted(volumes)) {
        return;
    }
    gDriver = {DevicePath().AppendRecord(VENDOR_DEVICE_PATH{.Guid = kDriverNode})};
    gDriver.Forms = PublishFormSet(BoardPackageList(board_resource::kRaidForms), gDriver.Path, kConfigAccess);
    for (size_t port = 0; port < std::size(kRaidDrives); ++port) {
        const RaidDrive& drive = kRaidDrives[port];
        ShowText(kDiskLinkTexts[port], Format(u"%s, %d GB, %s", drive.Model, drive.Gigabytes, drive.Bus));
    }
    FormBuffer form{};
    ClearChoices(form);
    Publish(volumes, form);
}
