#include "boot/options/option_set.h"

#include <algorithm>

#include "engine/variable_cache.h"
#include "textui/popups/post_popups.h"

constinit const OptionSet kBootOptionSet{
    .Records = gBootOptions,
    .DisabledNumber = gBootDisabledNumber,
    .OrderVariable = kBootOrderVariable,
    .CountVariable = {u"BootManager", kBootManagerGuid},
    .OrderIndex = VARIABLE_INDEX_BOOT_ORDER,
    .CountIndex = VARIABLE_INDEX_BOOT_OPTION_COUNT,
    .DeletionIndex = VARIABLE_INDEX_DELETE_BOOT_OPTION,
};

constinit const OptionSet kDriverOptionSet{
    .Records = gDriverOptions,
    .DisabledNumber = gDriverDisabledNumber,
    .OrderVariable = {u"DriverOrder", kGlobalVariableGuid},
    .CountVariable = {u"DriverManager", Guid("C0B4FB05-15E5-4588-9FE9-B3D39C067715")},
    .OrderIndex = VARIABLE_INDEX_DRIVER_ORDER,
    .CountIndex = VARIABLE_INDEX_DRIVER_OPTION_COUNT,
    .DeletionIndex = VARIABLE_INDEX_DELETE_DRIVER_OPTION,
};

BOOT_OPTION_RECORD* OptionSet::Find(UINT16 number) const {
    const auto found = std::ranges::find(Records, number, &BOOT_OPTION_RECORD::Option);
    return found == Records.end() ? nullptr : &*found;
}

std::vector<UINT16> OptionSet::ReadStoredOrder() const {
    return LoadArray<UINT16>(ReadVariable(OrderVariable).value_or(Bytes{}));
}

EFI_STATUS OptionSet::WriteStoredOrder(std::span<const UINT16> order) const {
    return WriteOrDeleteVariable(OrderVariable, kPersistentRuntime, ContentBytes(order));
}

std::optional<std::vector<UINT16>> OptionSet::ReadCachedOrder() const {
    const PoolBuffer cached = CopyCachedVariable(OrderIndex);
    if (!cached) {
        return std::nullopt;
    }
    std::vector<UINT16> order = LoadArray<UINT16>(cached.span());
    order.resize(Records.size(), DisabledNumber);
    return order;
}

bool IsOutOfSight(const BOOT_OPTION_RECORD* record) {
    return gHideHiddenOptions && record && record->IsHidden();
}

void MoveHiddenOptionsLast(const OptionSet& set, std::span<UINT16> order) {
    MoveToEnd(order, [&set](UINT16 number) { return IsOutOfSight(set.Find(number)); });
}

bool Contains(std::span<const UINT16> numbers, UINT16 number) {
    return std::ranges::find(numbers, number) != numbers.end();
}

// Most boots find the orders as they were, and each write or delete of a variable in flash is slow (about a millisecond
// on the emulated board).
EFI_STATUS WriteOrDeleteVariable(const VariableId& id, UINT32 attributes, ByteSpan data) {
    Bytes stored;
    UINT32 stored_attributes = 0;
    const EFI_STATUS found = ReadVariable(id, stored, &stored_attributes);
    if (data.empty() ? found == EFI_NOT_FOUND
                     : !EFI_ERROR(found) && stored_attributes == attributes && Equal(stored, data)) {
        return EFI_SUCCESS;
    }
    const EFI_STATUS status = WriteVariable(id, attributes, data);
    return data.empty() && status == EFI_NOT_FOUND ? EFI_SUCCESS : status;
}
