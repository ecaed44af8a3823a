// The legacy order's half of options/order_store.h.

#include <algorithm>

#include "boot/legacy/legacy_bios.h"
#include "boot/legacy/legacy_order.h"
#include "boot/options/option_set.h"
#include "boot/options/order_slots.h"
#include "boot/options/order_store.h"
#include "engine/variable_cache.h"
#include "platform/first_failure.h"
#include "platform/modules/boot_notifications.h"
#include "platform/services.h"

namespace {

// The cached group does not say which device a Disabled slot stands for: the devices that it lacks take them in turn.
LEGACY_DEVICE_ORDER ToStoredGroup(LEGACY_DEVICE_ORDER group, const BOOT_OPTION_RECORD& record, const BbsInfo& bbs,
                                  ByteWriter& disabled_paths) {
    for (const BBS_DEVICE_NAME& device : record.LegacyDevices) {
        const auto slot = std::ranges::find(group.Index, gBootDisabledNumber);
        if (Contains(group.Index, device.BbsIndex) || slot == group.Index.end()) {
            continue;
        }
        *slot = kLegacySlotDisabled | device.BbsIndex;
        if (device.BbsIndex < bbs.Entries.size()) {
            if (const std::optional<DevicePath> path = GetBbsHandlePath(bbs.Entries[device.BbsIndex])) {
                disabled_paths.Append(path->bytes());
            }
        }
    }
    return group;
}

bool StartsWithUsbDevice(const LEGACY_DEVICE_ORDER& group, const BbsInfo& bbs) {
    return !group.Index.empty() &&
           IsUsbDevicePath(reinterpret_cast<EFI_HANDLE>(bbs.Entries[BbsIndexOf(group.Index.front())].DeviceHandle));
}

bool HoldsFirstDeviceOf(const LEGACY_DEVICE_ORDER& group, const BOOT_OPTION_RECORD& record) {
    return group.BbsType == record.LegacyDeviceType() && !record.LegacyDevices.empty() &&
           Contains(group.Index, record.LegacyDevices.front().BbsIndex);
}

// A group that BootOrder gives a place in a new image. The records learn of it only once the whole image is known.
struct GroupPlace {
    BOOT_OPTION_RECORD* Record;
    size_t Offset;
};

void MoveGroups(const std::vector<GroupPlace>& places) {
    for (const auto& [record, offset] : places) {
        record->LegacyDevOrderOffset = offset;
    }
}

}  // namespace

void ShowDisabledLegacySlots(Bytes& image) {
    size_t offset = 0;
    while (std::optional<LEGACY_DEVICE_ORDER> group = ReadLegacyGroup(image, offset)) {
        std::ranges::replace_if(group->Index, IsSlotDisabled, gBootDisabledNumber);
        StoreBytes(image, offset, group->Encode());
        offset += group->Size();
    }
}

std::optional<Bytes> UpdateLegacyGroupSlot(UINT16 value, size_t offset) {
    std::optional<SelectedLegacySlot> found = FindSelectedLegacySlot(offset);
    if (!found) {
        return std::nullopt;
    }
    AssignOrderSlot(found->Group.Index, found->Slot, value, gBootDisabledNumber);
    Bytes image = ToBytes(GetVariableData(VARIABLE_INDEX_LEGACY_DEV_ORDER).span());
    return StoreBytes(image, found->GroupOffset, found->Group.Encode()) ? std::optional(image) : std::nullopt;
}

EFI_STATUS SaveLegacyDevOrder(Bytes& cached) {
    BbsInfo bbs;
    if (EFI_ERROR(ReadBbsInfo(bbs))) {
        return EFI_SUCCESS;
    }
    Bytes shown;
    Bytes stored;
    ByteWriter disabled_paths;
    std::vector<GroupPlace> places;
    for (const UINT16 number : ReadStoredBootOrder()) {
        BOOT_OPTION_RECORD* record = FindBootOption(number);
        if (!record || record->LegacyDevices.empty()) {
            continue;
        }
        const std::optional<LEGACY_DEVICE_ORDER> group = ReadLegacyGroup(cached, record->LegacyDevOrderOffset);
        if (!group) {
            return EFI_VOLUME_CORRUPTED;
        }
        places.push_back({record, AppendLegacyGroup(shown, *group)});
        AppendLegacyGroup(stored, ToStoredGroup(*group, *record, bbs, disabled_paths));
    }
    if (places.empty()) {
        return EFI_SUCCESS;
    }
    MoveGroups(places);
    cached = std::move(shown);

    UINT32 attributes = kPersistentRuntime;
    if (ReadVariable(kLegacyDevOrderVariable, &attributes) != stored) {
        SignalGuid(kBootOrderChangedGuid);
    }
    FirstFailure result;
    result.Note(WriteVariable(kLegacyDevOrderVariable, attributes, stored));
    result.Note(WriteOrDeleteVariable(kDisabledDevsVariable, kPersistentBootOnly, disabled_paths.bytes()));
    return result.Status();
}

Bytes RebuildLegacyDevOrder(ByteSpan default_order) {
    BbsInfo bbs;
    const Bytes current = ReadVariable(kLegacyDevOrderVariable).value_or(Bytes{});
    if (EFI_ERROR(ReadBbsInfo(bbs)) || current.size() != default_order.size()) {
        return {};
    }
    const LegacyGroupList defaults = ReadLegacyGroups(default_order, bbs.Entries.size());
    const LegacyGroupList stored = ReadLegacyGroups(current, bbs.Entries.size());
    if (defaults.Damaged || stored.Damaged) {
        return {};
    }
    Bytes image;
    for (const LEGACY_DEVICE_ORDER& group : stored.Groups) {
        const auto match = std::ranges::find_if(defaults.Groups, [&](const LEGACY_DEVICE_ORDER& candidate) {
            return candidate.BbsType == group.BbsType &&
                   (group.BbsType != BBS_HARDDISK ||
                    StartsWithUsbDevice(candidate, bbs) == StartsWithUsbDevice(group, bbs));
        });
        if (match != defaults.Groups.end()) {
            AppendLegacyGroup(image, *match);
        }
    }
    return image.size() == current.size() ? image : current;
}

void SyncLegacyDevOrderWithBootOrder(Bytes& image) {
    BbsInfo bbs;
    const std::vector<UINT16> order = ReadStoredBootOrder();
    if (EFI_ERROR(ReadBbsInfo(bbs)) || order.empty()) {
        return;
    }
    const LegacyGroupList list = ReadLegacyGroups(image, bbs.Entries.size());
    Bytes arranged;
    std::vector<GroupPlace> places;
    for (const UINT16 number : order) {
        // An option that was deleted in setup is still in the stored order, and was not a legacy one.
        BOOT_OPTION_RECORD* record = FindBootOption(number);
        if (!record || !record->IsLegacy()) {
            continue;
        }
        const auto group = std::ranges::find_if(
            list.Groups, [record](const auto& candidate) { return HoldsFirstDeviceOf(candidate, *record); });
        if (group != list.Groups.end()) {
            places.push_back({record, AppendLegacyGroup(arranged, *group)});
        } else if (list.Damaged) {
            return;
        }
    }
    MoveGroups(places);
    image = std::move(arranged);
    if (const std::optional<Bytes> stored = ReadVariable(kLegacyDevOrderVariable); stored && *stored != image) {
        SignalGuid(kBootOrderChangedGuid);
    }
}
