// The boot and driver orders. The legacy order's half of order_store.h is in legacy/legacy_order_store.cpp.

#include "boot/options/order_store.h"

#include <algorithm>

#include "boot/options/option_deletion.h"
#include "boot/options/option_set.h"
#include "boot/options/order_slots.h"
#include "platform/first_failure.h"
#include "platform/modules/boot_notifications.h"
#include "platform/services.h"

namespace {

// Setup never changes whether a hidden option is active, so its slot always shows its number.
bool ShowsAsDisabled(const BOOT_OPTION_RECORD& record) {
    return !record.IsActive() && !record.IsHidden();
}

void ShowDisabledSlots(const OptionSet& set, Bytes& order) {
    for (size_t offset = 0; const auto number = Load<UINT16>(order, offset); offset += sizeof(UINT16)) {
        if (const BOOT_OPTION_RECORD* record = set.Find(*number); record && ShowsAsDisabled(*record)) {
            Store(order, offset, set.DisabledNumber);
        }
    }
}

std::optional<Bytes> UpdateSlot(const OptionSet& set, UINT16 value, size_t offset) {
    std::optional<std::vector<UINT16>> order = set.ReadCachedOrder();
    const size_t slot = offset / sizeof(UINT16);
    if (!order || offset % sizeof(UINT16) != 0 || slot >= order->size()) {
        return std::nullopt;
    }
    AssignOrderSlot(*order, slot, value, set.DisabledNumber,
                    [&set](UINT16 number) { return IsOutOfSight(set.Find(number)); });
    return ToBytes(ContentBytes(*order));
}

EFI_STATUS StoreAttributes(const BOOT_OPTION_RECORD& record) {
    std::optional<Bytes> data = ReadVariable(record.Variable());
    if (!data || Load<UINT32>(*data) == record.Attributes || !Store(*data, 0, record.Attributes)) {
        return EFI_SUCCESS;
    }
    return WriteVariable(record.Variable(), kPersistentRuntime, *data);
}

// Every option once: the inactive ones take the Disabled slots, and those that found no slot follow.
std::vector<UINT16> ToStoredOrder(const OptionSet& set, std::span<const UINT16> slots) {
    std::vector<UINT16> order;
    const auto is_missing = [&order](const BOOT_OPTION_RECORD& record) { return !Contains(order, record.Option); };
    for (const UINT16 slot : slots) {
        const auto occupant = std::ranges::find_if(set.Records, [&](const BOOT_OPTION_RECORD& record) {
            return is_missing(record) && (slot == set.DisabledNumber ? ShowsAsDisabled(record) : slot == record.Option);
        });
        if (occupant != set.Records.end()) {
            order.push_back(occupant->Option);
        }
    }
    for (const BOOT_OPTION_RECORD& record : set.Records) {
        if (is_missing(record)) {
            order.push_back(record.Option);
        }
    }
    return order;
}

EFI_STATUS SaveOrder(const OptionSet& set, ByteSpan cached, const EFI_GUID* change_signal) {
    // Another driver's SendForm can save before the options are known.
    if (!AreAllOptionsLoaded()) {
        return EFI_SUCCESS;
    }
    const std::vector<UINT16> slots = LoadArray<UINT16>(cached);
    FirstFailure result;
    result.Note(CommitDeletedOptions(set));
    // An order that never reached the cache must not be taken for one in which everything is disabled.
    if (slots.empty() && !set.Records.empty()) {
        return result.Status();
    }
    for (BOOT_OPTION_RECORD& record : set.Records) {
        if (!record.IsHidden()) {
            record.Attributes &= ~LOAD_OPTION_ACTIVE;
            record.Attributes |= Contains(slots, record.Option) ? LOAD_OPTION_ACTIVE : 0;
        }
        result.Note(StoreAttributes(record));
    }
    const std::vector<UINT16> order = ToStoredOrder(set, slots);
    if (change_signal && order != set.ReadStoredOrder()) {
        SignalGuid(*change_signal);
    }
    result.Note(set.WriteStoredOrder(order));
    return result.Status();
}

}  // namespace

void ShowDisabledBootSlots(Bytes& order) {
    ShowDisabledSlots(kBootOptionSet, order);
}

void ShowDisabledDriverSlots(Bytes& order) {
    ShowDisabledSlots(kDriverOptionSet, order);
}

std::optional<Bytes> UpdateBootOrderSlot(UINT16 value, size_t offset) {
    return UpdateSlot(kBootOptionSet, value, offset);
}

std::optional<Bytes> UpdateDriverOrderSlot(UINT16 value, size_t offset) {
    return UpdateSlot(kDriverOptionSet, value, offset);
}

EFI_STATUS SaveBootOrder(ByteSpan cached) {
    return SaveOrder(kBootOptionSet, cached, &kBootOrderChangedGuid);
}

EFI_STATUS SaveDriverOrder(ByteSpan cached) {
    return SaveOrder(kDriverOptionSet, cached, nullptr);
}
