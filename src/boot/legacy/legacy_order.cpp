#include "boot/legacy/legacy_order.h"

#include <algorithm>

#include "boot/legacy/legacy_bios.h"
#include "boot/legacy/legacy_group.h"
#include "boot/legacy/legacy_names.h"
#include "boot/options/option_set.h"
#include "engine/variable_cache.h"
#include "platform/state_reset.h"

std::optional<UINT16> gSelectedLegacyGroup;

namespace {

const StateReset kReset([] { gSelectedLegacyGroup.reset(); });

constexpr VariableId kLegacyDevVariable{u"LegacyDev", kLegacyDevOrderGuid};
constexpr VariableId kLegacyGroupVariable{u"LegacyGroup", kLegacyDevOrderGuid};

// Two groups can be of one type, such as internal and USB disks. An option may then name its first device.
bool BbsEntryMatchesBootOption(const BOOT_OPTION_RECORD& record, const BBS_TABLE& first_device) {
    const std::optional<DevicePath> path = GetBbsHandlePath(first_device);
    return record.FurtherPaths.empty() || !path || path == DevicePath::Parse(record.FurtherPaths);
}

// The option names the device that was first when it was written, and setup may have moved another one there since.
bool GroupMatchesBootOption(const LEGACY_DEVICE_ORDER& group, const BOOT_OPTION_RECORD& record, const BbsInfo& bbs) {
    return group.BbsType == record.LegacyDeviceType() && std::ranges::any_of(group.Index, [&](UINT16 slot) {
               return BbsEntryMatchesBootOption(record, bbs.Entries[BbsIndexOf(slot)]);
           });
}

// A disabled slot stays so only while the device that was disabled is still the one behind its index.
void ReconcileDisabledDevices(LEGACY_DEVICE_ORDER& group, const BbsInfo& bbs) {
    for (UINT16& slot : group.Index) {
        if (IsSlotDisabled(slot) &&
            (group.BbsType == BBS_EMBED_NETWORK || !IsBbsDeviceDisabled(bbs.Entries[BbsIndexOf(slot)]))) {
            slot = BbsIndexOf(slot);
        }
    }
    MoveToEnd(group.Index, IsSlotDisabled);
}

struct GroupedOrder {
    std::vector<UINT16> BootOrder;
    std::vector<std::pair<BOOT_OPTION_RECORD*, LEGACY_DEVICE_ORDER>> Groups;
};

// Nothing when the search for a group runs into damage.
std::optional<GroupedOrder> PairOptionsWithGroups(std::span<const UINT16> order, ByteSpan image, const BbsInfo& bbs) {
    auto [unclaimed, damaged] = ReadLegacyGroups(image, bbs.Entries.size());
    GroupedOrder result;
    for (const UINT16 number : order) {
        BOOT_OPTION_RECORD* record = FindBootOption(number);
        if (record && record->IsLegacy()) {
            const auto group = std::ranges::find_if(unclaimed, [&](const LEGACY_DEVICE_ORDER& candidate) {
                return GroupMatchesBootOption(candidate, *record, bbs);
            });
            if (group == unclaimed.end()) {
                if (damaged) {
                    return std::nullopt;
                }
                continue;
            }
            result.Groups.emplace_back(record, std::move(*group));
            unclaimed.erase(group);
        }
        if (record) {
            result.BootOrder.push_back(number);
        }
    }
    return result;
}

Bytes AttachGroups(GroupedOrder& order, const BbsInfo& bbs) {
    Bytes image;
    for (auto& [record, group] : order.Groups) {
        ReconcileDisabledDevices(group, bbs);
        record->LegacyDevOrderOffset = AppendLegacyGroup(image, group);
        record->LegacyDevices.clear();
        for (const UINT16 slot : group.Index) {
            record->LegacyDevices.push_back({BbsIndexOf(slot), NameBbsDevice(bbs, BbsIndexOf(slot))});
        }
    }
    return image;
}

EFI_STATUS PublishGroupCount(size_t count) {
    WriteVariableAs(kLegacyDevVariable, kVolatileBootOnly, static_cast<UINT16>(count));
    return WriteVariableAs(kLegacyGroupVariable, kVolatileBootOnly, UINT16{0});
}

}  // namespace

EFI_STATUS BuildLegacyDevOrder() {
    BbsInfo bbs;
    if (const EFI_STATUS status = ReadBbsInfo(bbs); EFI_ERROR(status)) {
        return status;
    }
    UINT32 attributes = kPersistentRuntime;
    const std::optional<Bytes> stored = ReadVariable(kLegacyDevOrderVariable, &attributes);
    const std::vector<UINT16> boot_order = ReadStoredBootOrder();
    if (!stored || boot_order.empty()) {
        return PublishGroupCount(0);
    }
    std::optional<GroupedOrder> order = PairOptionsWithGroups(boot_order, *stored, bbs);
    if (!order) {
        return EFI_VOLUME_CORRUPTED;
    }
    WriteVariable(kLegacyDevOrderVariable, attributes, AttachGroups(*order, bbs));
    kBootOptionSet.WriteStoredOrder(order->BootOrder);
    return PublishGroupCount(order->Groups.size());
}

bool IsBbsDeviceDisabled(const BBS_TABLE& entry) {
    const std::optional<DevicePath> path = GetBbsHandlePath(entry);
    if (!path) {
        return true;
    }
    const Bytes list = ReadVariable(kDisabledDevsVariable).value_or(Bytes{});
    size_t offset = 0;
    while (const std::optional<DevicePath> disabled = DevicePath::Parse(Tail(list, offset))) {
        if (disabled == path) {
            return true;
        }
        offset += disabled->bytes().size();
    }
    return false;
}

BOOT_OPTION_RECORD* GetSelectedLegacyGroup() {
    return gSelectedLegacyGroup ? FindBootOption(*gSelectedLegacyGroup) : nullptr;
}

void SelectLegacyGroup(size_t n) {
    for (const BOOT_OPTION_RECORD& record : gBootOptions) {
        if (record.IsLegacy() && !IsOutOfSight(&record) && n-- == 0) {
            gSelectedLegacyGroup = record.Option;
            return;
        }
    }
}

void PublishSelectedLegacyGroup() {
    if (const BOOT_OPTION_RECORD* group = GetSelectedLegacyGroup()) {
        const UINT16 count = group->LegacyDeviceCount();
        SetCachedValue(VARIABLE_INDEX_LEGACY_DEVICE_COUNT, 0, sizeof(count), &count);
    }
}

std::optional<SelectedLegacySlot> FindSelectedLegacySlot(size_t offset) {
    const BOOT_OPTION_RECORD* record = GetSelectedLegacyGroup();
    std::optional<LEGACY_DEVICE_ORDER> group = record ? ReadCachedLegacyGroup(*record) : std::nullopt;
    if (!group) {
        return std::nullopt;
    }
    const size_t first = record->LegacyDevOrderOffset + kLegacyGroupHeaderSize;
    const size_t slot = (offset - first) / sizeof(UINT16);
    if (offset < first || (offset - first) % sizeof(UINT16) != 0 || slot >= group->Index.size()) {
        return std::nullopt;
    }
    return SelectedLegacySlot{std::move(*group), record->LegacyDevOrderOffset, slot};
}

std::optional<UINT16> GetLegacyGroupNeighbourValue(size_t offset, bool previous) {
    const std::optional<SelectedLegacySlot> found = FindSelectedLegacySlot(offset);
    if (!found) {
        return std::nullopt;
    }
    const std::vector<UINT16>& slots = found->Group.Index;
    const size_t slot = found->Slot;
    if (slots[slot] == gBootDisabledNumber) {
        return slots[slot];
    }
    if (previous) {
        return slots[slot == 0 ? 0 : slot - 1];
    }
    return slot + 1 < slots.size() && slots[slot + 1] != gBootDisabledNumber ? slots[slot + 1] : slots[slot];
}

bool IsLegacyGroupBootable(const BOOT_OPTION_RECORD& record) {
    const std::optional<LEGACY_DEVICE_ORDER> group = ReadCachedLegacyGroup(record);
    return !record.LegacyDevices.empty() && group && !group->Index.empty() && !IsSlotDisabled(group->Index.front());
}
