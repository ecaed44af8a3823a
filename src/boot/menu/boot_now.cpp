#include "boot/menu/boot_now.h"

#include <algorithm>

#include "boot/launch/launch.h"
#include "boot/legacy/legacy_group.h"
#include "boot/legacy/legacy_priorities.h"
#include "boot/options/option_order.h"
#include "boot/options/option_set.h"
#include "boot/setup_front_end.h"
#include "engine/engine_state.h"
#include "engine/hooks.h"
#include "engine/variable_cache.h"
#include "platform/state_reset.h"
#include "textui/screen.h"

std::vector<std::u16string> gBootNowList;
UINT16 gBootNowCount = 0;
UINT16 gBootNowChoice = 0;
bool gBootNowSkipDisabled = false;
bool gBootMenuMarkDisabled = false;

namespace {

const StateReset kReset([] {
    gBootNowList = {};
    gBootNowCount = 0;
    gBootNowChoice = 0;
    gBootNowSkipDisabled = false;
    gBootMenuMarkDisabled = false;
});

constexpr VariableId kBbsPopupCalledVariable{u"BbsPopupCalled", Guid("B540A530-6978-4DA7-91CB-7207D764D262")};
constexpr UINT32 kBbsPopupCalledMark = 0x55AA55AA;

struct BootNowEntry {
    const BOOT_OPTION_RECORD* Record;
    size_t Device;  // Of a legacy option's group.
};

std::vector<UINT16> ListOptionNumbers(BootNowOrder order) {
    std::vector<UINT16> numbers;
    if (order == BootNowOrder::kBootOrder) {
        numbers = kBootOptionSet.ReadCachedOrder().value_or(std::vector<UINT16>{});
        numbers.erase(std::ranges::find(numbers, gBootDisabledNumber), numbers.end());
    }
    for (const BOOT_OPTION_RECORD& record : gBootOptions) {
        if (!Contains(numbers, record.Option)) {
            numbers.push_back(record.Option);
        }
    }
    return numbers;
}

enum class AtHiddenOption { kStop, kGoOn };

std::optional<BootNowEntry> FindEntry(size_t index, BootNowOrder order, AtHiddenOption at_hidden) {
    for (const UINT16 number : ListOptionNumbers(order)) {
        const BOOT_OPTION_RECORD* record = FindBootOption(number);
        if (!record || (at_hidden == AtHiddenOption::kStop && IsOutOfSight(record))) {
            break;
        }
        if (index < record->BootNowEntryCount()) {
            return BootNowEntry{record, index};
        }
        index -= record->BootNowEntryCount();
    }
    return std::nullopt;
}

}  // namespace

EFI_STATUS BuildBootNowList() {
    if (gSetupFrontEnd) {
        gSetupFrontEnd->SetSetupVideoMode();
    }
    PublishBootNowCount();
    if (const EFI_STATUS status = BuildVariableCache(); EFI_ERROR(status)) {
        return status;
    }
    gScreenRows = kMaxScreenRows;
    gScreenColumns = kMaxScreenColumns;

    gBootNowCount = CountBootNowEntries();
    gBootNowList.clear();
    for (size_t index = 0; index < gBootNowCount; ++index) {
        gBootNowList.emplace_back(GetBootNowName(index).value_or(u""));
    }
    return EFI_SUCCESS;
}

std::optional<std::u16string_view> GetBootNowName(size_t index, BootNowOrder order) {
    const std::optional<BootNowEntry> entry = FindEntry(index, order, AtHiddenOption::kStop);
    if (!entry) {
        return std::nullopt;
    }
    return entry->Record->IsLegacy() ? entry->Record->LegacyDevices[entry->Device].Name : entry->Record->Name;
}

bool IsBootNowEntryDisabled(size_t index, BootNowOrder order, DisabledTest test) {
    const std::optional<BootNowEntry> entry = FindEntry(index, order, AtHiddenOption::kStop);
    if (!entry) {
        return false;
    }
    return entry->Record->IsLegacy() ? IsLegacyDeviceDisabled(*entry->Record, entry->Device, test)
                                     : IsBootOptionDisabled(*entry->Record, test);
}

bool IsBootOptionDisabled(const BOOT_OPTION_RECORD& record, DisabledTest test) {
    if (test == DisabledTest::kAttributes) {
        return !record.IsActive();
    }
    const std::optional<std::vector<UINT16>> order = kBootOptionSet.ReadCachedOrder();
    return !order || !Contains(*order, record.Option);
}

bool IsLegacyDeviceDisabled(const BOOT_OPTION_RECORD& record, size_t device, DisabledTest test) {
    const std::optional<LEGACY_DEVICE_ORDER> group = ReadCachedLegacyGroup(record);
    if (IsBootOptionDisabled(record, test) || !group || device >= group->Index.size() ||
        device >= record.LegacyDevices.size()) {
        return true;
    }
    // Slots past the option's own devices are not its order.
    const std::span<const UINT16> slots =
        std::span(group->Index).first(std::min(group->Index.size(), record.LegacyDevices.size()));
    return test == DisabledTest::kCachedOrder ? !Contains(slots, record.LegacyDevices[device].BbsIndex)
                                              : group->Index[device] == gBootDisabledNumber;
}

EFI_STATUS BootNowByIndex(size_t index) {
    InvokeHook(HOOK_BEFORE_BOOT_NOW_ENTRY);
    if (gBootOptions.empty()) {
        return EFI_NOT_FOUND;
    }
    const std::optional<BootNowEntry> entry = FindEntry(index, BootNowOrder::kRecords, AtHiddenOption::kGoOn);
    if (!entry) {
        return EFI_OUT_OF_RESOURCES;
    }
    if (entry->Record->IsLegacy() && EFI_ERROR(SetLegacyBootFirst(*entry->Record, entry->Device))) {
        return EFI_UNSUPPORTED;
    }
    return LaunchAsBootCurrent(*entry->Record);
}

void BootFromBootNowList() {
    if (gEnterSetup) {
        return;
    }
    const size_t choice = gBootNowChoice;
    BootNowByIndex(choice);
    for (size_t index = 0; index < gBootNowCount; ++index) {
        if (index != choice && !(gBootNowSkipDisabled && IsBootNowEntryDisabled(index))) {
            BootNowByIndex(index);
        }
    }
}

void MarkBbsPopupAndBoot() {
    WriteVariableAs(kBbsPopupCalledVariable, kVolatileBootOnly, kBbsPopupCalledMark);
    BootFromBootNowList();
}
