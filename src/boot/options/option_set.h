#pragma once

// Boot options and driver options are kept in the same way. This is what tells the two apart.

#include <span>

#include "boot/options/boot_options.h"
#include "engine/variable_index.h"
#include "platform/variables.h"

inline constexpr EFI_GUID kBootManagerGuid = Guid("B4909CF3-7B93-4751-9BD8-5BA8220B9BB2");

struct OptionSet {
    std::vector<BOOT_OPTION_RECORD>& Records;
    UINT16& DisabledNumber;
    VariableId OrderVariable;
    VariableId CountVariable;
    SETUP_VARIABLE_INDEX OrderIndex;
    SETUP_VARIABLE_INDEX CountIndex;
    SETUP_VARIABLE_INDEX DeletionIndex;

    UINT16 Count() const { return static_cast<UINT16>(Records.size()); }
    BOOT_OPTION_RECORD* Find(UINT16 number) const;

    std::vector<UINT16> ReadStoredOrder() const;
    EFI_STATUS WriteStoredOrder(std::span<const UINT16> order) const;

    // One slot for each record: those that the cached order lacks are Disabled. Nothing when it is not cached.
    std::optional<std::vector<UINT16>> ReadCachedOrder() const;
};

extern const OptionSet kBootOptionSet;
extern const OptionSet kDriverOptionSet;

// Whether gHideHiddenOptions keeps the option out of sight. A number without a record is in sight.
bool IsOutOfSight(const BOOT_OPTION_RECORD* record);

// Moves the options that are out of sight behind the others, which keep their order.
void MoveHiddenOptionsLast(const OptionSet& set, std::span<UINT16> order);

bool Contains(std::span<const UINT16> numbers, UINT16 number);

// Swaps each entry that `goes_last` with the next one that does not. The others keep their order.
template <typename Predicate>
void MoveToEnd(std::span<UINT16> entries, Predicate goes_last) {
    size_t next = 0;
    for (UINT16& entry : entries) {
        if (!goes_last(entry)) {
            std::swap(entries[next++], entry);
        }
    }
}

// Empty data deletes the variable, which need not exist. What is stored already is not written again.
EFI_STATUS WriteOrDeleteVariable(const VariableId& id, UINT32 attributes, ByteSpan data);
