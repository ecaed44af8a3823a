#include "boot/legacy/legacy_priorities.h"

#include <algorithm>

#include "boot/legacy/legacy_bios.h"
#include "boot/legacy/legacy_group.h"
#include "boot/options/option_set.h"

namespace {

constexpr UINT16 kFirstPriority = 0;

// Hands out rising priorities, starting from a table in which no device has one.
class PriorityAssigner {
public:
    explicit PriorityAssigner(std::span<BBS_TABLE> table)
        : table_(table), image_(ReadVariable(kLegacyDevOrderVariable).value_or(Bytes{})) {
        for (BBS_TABLE& entry : table_) {
            const UINT16 priority = entry.BootPriority;
            if (priority != BBS_DO_NOT_BOOT_FROM && priority != BBS_LOWEST_PRIORITY && priority != BBS_IGNORE_ENTRY) {
                entry.BootPriority = BBS_UNPRIORITIZED_ENTRY;
            }
        }
    }

    void Rank(UINT16 bbs_index) { table_[bbs_index].BootPriority = next_++; }

    // Ranks the enabled devices whose present priority is `eligible` and bars the disabled ones. A damaged group ends
    // it.
    void RankGroups(std::span<const UINT16> order, bool (*eligible)(UINT16 priority)) {
        for (const UINT16 number : order) {
            const BOOT_OPTION_RECORD* record = FindBootOption(number);
            if (record && !record->LegacyDevices.empty() && !AssignGroupBbsPriorities(*record, eligible)) {
                return;
            }
        }
    }

private:
    bool AssignGroupBbsPriorities(const BOOT_OPTION_RECORD& record, bool (*eligible)(UINT16 priority)) {
        const std::optional<LEGACY_DEVICE_ORDER> group = ReadLegacyGroup(image_, record.LegacyDevOrderOffset);
        if (!group || !group->FitsTable(table_.size())) {
            return false;
        }
        // Only as many slots count as the option has devices.
        const std::span<const UINT16> slots =
            std::span(group->Index).first(std::min(group->Index.size(), record.LegacyDevices.size()));
        for (const BBS_DEVICE_NAME& device : record.LegacyDevices) {
            if (!Contains(slots, device.BbsIndex) && device.BbsIndex < table_.size()) {
                table_[device.BbsIndex].BootPriority = BBS_DO_NOT_BOOT_FROM;
            }
        }
        for (const UINT16 slot : slots) {
            if (!IsSlotDisabled(slot) && eligible(table_[slot].BootPriority)) {
                Rank(slot);
            }
        }
        return true;
    }

    std::span<BBS_TABLE> table_;
    Bytes image_;
    UINT16 next_ = kFirstPriority;
};

}  // namespace

EFI_STATUS PrepareLegacyBootPriorities(const BOOT_OPTION_RECORD& record, std::span<const UINT16> order) {
    BbsInfo bbs;
    if (const EFI_STATUS status = ReadBbsInfo(bbs); EFI_ERROR(status)) {
        return status;
    }
    PriorityAssigner(bbs.Entries).RankGroups(order.empty() ? std::span(&record.Option, 1) : order, [](UINT16 priority) {
        return priority != kFirstPriority && priority != BBS_DO_NOT_BOOT_FROM;
    });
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
    PriorityAssigner assigner(bbs.Entries);
    assigner.Rank(record.LegacyDevices[device].BbsIndex);
    assigner.RankGroups(ReadStoredBootOrder(), [](UINT16 priority) { return priority == BBS_UNPRIORITIZED_ENTRY; });
    return EFI_SUCCESS;
}
