#include "boot/legacy/legacy_priorities.h"

#include <algorithm>

#include "boot/legacy/legacy_bios.h"
#include "boot/legacy/legacy_group.h"
#include "boot/options/option_set.h"

namespace {

constexpr UINT16 kFirstPriority = 0;

using Eligibility = bool (*)(UINT16 priority);

// Leaves alone only the entries that the Compatibility Support Module itself keeps out of the order.
void ResetPriorities(std::span<BBS_TABLE> table) {
    for (BBS_TABLE& entry : table) {
        const UINT16 priority = entry.BootPriority;
        if (priority != BBS_DO_NOT_BOOT_FROM && priority != BBS_LOWEST_PRIORITY && priority != BBS_IGNORE_ENTRY) {
            entry.BootPriority = BBS_UNPRIORITIZED_ENTRY;
        }
    }
}

// Ranks the enabled devices of the option's group whose present priority is `eligible`, and bars its disabled
// ones. False for a damaged group.
bool RankGroup(std::span<BBS_TABLE> table, ByteSpan image, UINT16& next, const BOOT_OPTION_RECORD& record,
               Eligibility eligible) {
    const std::optional<LEGACY_DEVICE_ORDER> group = ReadLegacyGroup(image, record.LegacyDevOrderOffset);
    if (!group || !group->FitsTable(table.size())) {
        return false;
    }
    // Only as many slots count as the option has devices.
    const std::span<const UINT16> slots =
        std::span(group->Index).first(std::min(group->Index.size(), record.LegacyDevices.size()));
    for (const BBS_DEVICE_NAME& device : record.LegacyDevices) {
        if (!Contains(slots, device.BbsIndex) && device.BbsIndex < table.size()) {
            table[device.BbsIndex].BootPriority = BBS_DO_NOT_BOOT_FROM;
        }
    }
    for (const UINT16 slot : slots) {
        if (!IsSlotDisabled(slot) && eligible(table[slot].BootPriority)) {
            table[slot].BootPriority = next++;
        }
    }
    return true;
}

bool IsLegacyOption(const BOOT_OPTION_RECORD* record) {
    return record && !record->LegacyDevices.empty();
}

}  // namespace

bool AssignGroupBbsPriorities(std::span<BBS_TABLE> table, UINT16& next, const BOOT_OPTION_RECORD& record) {
    const Bytes image = ReadVariable(kLegacyDevOrderVariable).value_or(Bytes{});
    return RankGroup(table, image, next, record,
                     [](UINT16 priority) { return priority != kFirstPriority && priority != BBS_DO_NOT_BOOT_FROM; });
}

EFI_STATUS PrepareLegacyBootPriorities(const BOOT_OPTION_RECORD& record, std::span<const UINT16> order) {
    BbsInfo bbs;
    if (const EFI_STATUS status = ReadBbsInfo(bbs); EFI_ERROR(status)) {
        return status;
    }
    ResetPriorities(bbs.Entries);
    UINT16 next = kFirstPriority;
    // A damaged group ends the ranking: the devices behind it stay unranked.
    for (const UINT16 number : order.empty() ? std::span(&record.Option, 1) : order) {
        const BOOT_OPTION_RECORD* option = FindBootOption(number);
        if (IsLegacyOption(option) && !AssignGroupBbsPriorities(bbs.Entries, next, *option)) {
            break;
        }
    }
    return EFI_SUCCESS;
}

EFI_STATUS AssignBbsPriorities(UINT16 first) {
    BbsInfo bbs;
    const std::vector<UINT16> order = ReadStoredBootOrder();
    const std::optional<Bytes> image = ReadVariable(kLegacyDevOrderVariable);
    if (order.empty() || !image) {
        return EFI_NOT_FOUND;
    }
    if (const EFI_STATUS status = ReadBbsInfo(bbs); EFI_ERROR(status)) {
        return status;
    }
    UINT16 next = first;
    for (const UINT16 number : order) {
        const BOOT_OPTION_RECORD* option = FindBootOption(number);
        if (IsLegacyOption(option) && !RankGroup(bbs.Entries, *image, next, *option,
                                                 [](UINT16 priority) { return priority == BBS_UNPRIORITIZED_ENTRY; })) {
            break;
        }
    }
    return EFI_SUCCESS;
}

EFI_STATUS SetLegacyBootFirst(const BOOT_OPTION_RECORD& record, size_t device) {
    BbsInfo bbs;
    if (const EFI_STATUS status = ReadBbsInfo(bbs); EFI_ERROR(status)) {
        return status;
    }
    if (device >= record.LegacyDevices.size() || record.LegacyDevices[device].BbsIndex >= bbs.Entries.size()) {
        return EFI_INVALID_PARAMETER;
    }
    ResetPriorities(bbs.Entries);
    bbs.Entries[record.LegacyDevices[device].BbsIndex].BootPriority = kFirstPriority;
    AssignBbsPriorities(kFirstPriority + 1);
    return EFI_SUCCESS;
}
