#include "boot/options/option_order.h"

#include "boot/legacy/legacy_order.h"
#include "boot/options/option_set.h"
#include "engine/variable_cache.h"

namespace {

constexpr VariableId kBootNowCountVariable{u"BootNowCount", Guid("052E6EB0-F240-42C5-8309-45874545C6B4")};

void StoreNormalOrder(const OptionSet& set) {
    std::vector<UINT16> order;
    const auto add = [&order](const BOOT_OPTION_RECORD* record, bool active) {
        if (record && record->IsActive() == active && !Contains(order, record->Option)) {
            order.push_back(record->Option);
        }
    };
    for (const UINT16 number : set.ReadStoredOrder()) {
        add(set.Find(number), true);
    }
    for (const bool active : {true, false}) {
        for (const BOOT_OPTION_RECORD& record : set.Records) {
            add(&record, active);
        }
    }
    MoveHiddenOptionsLast(set, order);
    set.WriteStoredOrder(order);
}

void PublishOrder(const OptionSet& set) {
    WriteVariableAs(set.CountVariable, kVolatileBootOnly, set.Count());
    RefreshVariableCacheEntry(set.OrderIndex);
}

}  // namespace

void NormalizeBootOrder() {
    StoreNormalOrder(kBootOptionSet);
    BuildLegacyDevOrder();
    PublishOrder(kBootOptionSet);
    RefreshVariableCacheEntry(VARIABLE_INDEX_LEGACY_DEV_ORDER);
    PublishBootNowCount();
}

void NormalizeDriverOrder() {
    StoreNormalOrder(kDriverOptionSet);
    PublishOrder(kDriverOptionSet);
}

void PublishBootNowCount() {
    WriteVariableAs(kBootNowCountVariable, kVolatileBootOnly, CountBootNowEntries());
}
