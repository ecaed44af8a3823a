#include "tools/wizard/raid_config.h"

#include <algorithm>
#include <optional>

#include "boot/services/setup_services.h"
#include "engine/engine_state.h"
#include "engine/forms/formset_table.h"
#include "engine/hii_strings.h"
#include "platform/device_path.h"
#include "platform/modules/raid_form.h"
#include "platform/print.h"
#include "platform/scope.h"
#include "platform/services.h"
#include "platform/uefi/ifr.h"

using namespace raid_form;

namespace {

std::vector<UINT8> BitsOf(UINT8 mask, UINT8 count) {
    std::vector<UINT8> bits;
    for (UINT8 bit = 0; bit < count; ++bit) {
        if (mask & 1 << bit) {
            bits.push_back(bit);
        }
    }
    return bits;
}

const EFI_HII_CONFIG_ACCESS_PROTOCOL* FindConfigAccess() {
    for (EFI_HANDLE handle : LocateHandles(EFI_HII_CONFIG_ACCESS_PROTOCOL::kGuid)) {
        const DevicePath path = DevicePath::OfHandle(handle).value_or(DevicePath());
        const auto vendor = path.empty() ? std::nullopt : path.Nodes().front().As<VENDOR_DEVICE_PATH>();
        if (vendor && EFI_GUID(vendor->Guid) == kDriverNode) {
            return HandleProtocol<EFI_HII_CONFIG_ACCESS_PROTOCOL>(handle);
        }
    }
    return nullptr;
}

// One visit to the form. The driver may call the form browser meanwhile.
class RaidForm {
public:
    RaidForm() {
        UINT16 first = 0;
        strings_ = FindNextHiiHandleOfPackageList(kPackageList, first);
    }

    bool IsPresent() const { return access_ && !Buffer().empty(); }

    Config Read() const { return access_ ? Load<Config>(Buffer()).value_or(Config{}) : Config{}; }
    std::vector<UINT8> Volumes() const { return BitsOf(Read().Volumes, kVolumeCount); }

    void Open(EFI_QUESTION_ID link) const { Notify(EFI_BROWSER_ACTION_CHANGING, link, EFI_IFR_TYPE_REF, 0); }

    void Answer(EFI_QUESTION_ID question, size_t offset, UINT8 value) const {
        if (Store(Buffer(), offset, value)) {
            Notify(EFI_BROWSER_ACTION_CHANGING, question, EFI_IFR_TYPE_NUM_SIZE_8, value);
            Notify(EFI_BROWSER_ACTION_CHANGED, question, EFI_IFR_TYPE_NUM_SIZE_8, value);
        }
    }

    std::u16string TextOf(Text id) const { return strings_ ? GetHiiString(strings_, id).value_or(u"") : u""; }

    // The disks behind the `first` form of each of these ports; with `only`, those on that bus.
    std::vector<RaidDisk> Disks(UINT8 ports, Question first, std::optional<DiskBus> only) const {
        std::vector<RaidDisk> disks;
        for (const UINT8 port : BitsOf(ports, kPortCount)) {
            Open(Nth(first, port));
            const std::u16string bus = TextOf(kDiskBus);
            if ((bus == kSataBus && only != DiskBus::kPcie) || (bus == kPcieBus && only != DiskBus::kSata)) {
                disks.push_back(
                    {port, Format(u"%s %s\n%s, %s", TextOf(kDiskModel), TextOf(kDiskSerial), TextOf(kDiskSize), bus)});
            }
        }
        return disks;
    }

private:
    // Never kept: a callback can make the engine move its cache.
    static std::span<UINT8> Buffer() {
        return FindCachedVariable(kConfigVariable.Name, kConfigVariable.Guid, sizeof(Config));
    }

    void Notify(EFI_BROWSER_ACTION action, EFI_QUESTION_ID question, UINT8 type, UINT8 byte) const {
        if (IsPresent()) {
            EFI_IFR_TYPE_VALUE value{};
            value.u8 = byte;
            EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_NONE;
            access_->Callback(access_, action, question, type, &value, &request);
        }
    }

    const ScopedValue<bool> broadcast_{gInFormBroadcast, true};
    const EFI_HII_CONFIG_ACCESS_PROTOCOL* access_ = FindConfigAccess();
    EFI_HII_HANDLE strings_ = nullptr;
};

void ChooseLevel(const RaidForm& form, RaidLevel level) {
    // RAID 0 is what the form starts with.
    if (level != RaidLevel::kRaid0) {
        const LevelCode code = level == RaidLevel::kRaid1   ? kCodeRaid1
                               : level == RaidLevel::kRaid5 ? kCodeRaid5
                                                            : kCodeRaid10;
        form.Answer(kLevel, offsetof(Config, Level), code);
    }
}

}  // namespace

bool IsRaidDriverPresent() {
    return RaidForm().IsPresent();
}

std::vector<RaidDisk> ListFreeDisks(DiskBus bus) {
    const RaidForm form;
    return form.Disks(form.Read().FreePorts, kPortForm, bus);
}

std::vector<UINT8> ListVolumes() {
    return RaidForm().Volumes();
}

RaidVolume DescribeVolume(UINT8 index) {
    const RaidForm form;
    form.Open(Nth(kVolumeForm, index));
    return {form.TextOf(kVolumeName), form.TextOf(kVolumeLevel), form.TextOf(kVolumeSize), form.TextOf(kVolumeStatus),
            form.Disks(form.Read().MemberPorts, kDiskForm, std::nullopt)};
}

size_t LeastDisksOf(RaidLevel level) {
    constexpr size_t kLeastDisks[] = {2, 2, 3, 4};
    return kLeastDisks[static_cast<size_t>(level)];
}

std::vector<RaidDisk> PickRaidDisks(std::vector<RaidDisk> disks, RaidLevel level) {
    if (level != RaidLevel::kRaid0) {
        disks.resize(std::min(disks.size(), LeastDisksOf(level)));
    }
    return disks;
}

RaidCreation CreateRaidVolume(RaidLevel level, DiskBus bus, const std::vector<RaidDisk>& confirmed) {
    const RaidForm form;
    const UINT8 volumes_before = form.Read().Volumes;
    // Opening a port's form would leave the one that creates the volume, so the buses are learnt first.
    std::vector<RaidDisk> candidates = ListFreeDisks(bus);

    form.Open(kCreateForm);
    ChooseLevel(form, level);
    const UINT8 offered = form.Read().CandidatePorts;
    std::erase_if(candidates, [offered](const RaidDisk& disk) { return !(offered & 1 << disk.Port); });
    if (!std::ranges::equal(PickRaidDisks(candidates, level), confirmed, {}, &RaidDisk::Port, &RaidDisk::Port)) {
        return {RaidCreation::kDisksDiffer};
    }

    for (const RaidDisk& disk : confirmed) {
        form.Answer(Nth(kSelection, disk.Port), offsetof(Config, Selection) + disk.Port, kDiskSelected);
    }
    if (level == RaidLevel::kRaid0) {
        form.Answer(kStripSize, offsetof(Config, StripSize), kRaid0StripSize);
    }
    form.Open(kCreateVolume);

    const std::vector<UINT8> added = BitsOf(form.Read().Volumes & ~volumes_before, kVolumeCount);
    return added.empty() ? RaidCreation{RaidCreation::kFailed} : RaidCreation{RaidCreation::kCreated, added.front()};
}
