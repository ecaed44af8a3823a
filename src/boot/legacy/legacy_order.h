#pragma once

#include <optional>

#include "boot/legacy/legacy_group.h"
#include "boot/options/option_set.h"
#include "platform/uefi/legacy_bios.h"

// The device paths of the disabled legacy devices, one after another.
inline constexpr VariableId kDisabledDevsVariable{u"DisabledDevs", kBootManagerGuid};

// The number of the legacy option whose group the priorities page edits.
extern std::optional<UINT16> gSelectedLegacyGroup;

// The record of gSelectedLegacyGroup, or null.
BOOT_OPTION_RECORD* GetSelectedLegacyGroup();

// Selects the n-th legacy boot option; an n beyond the last changes nothing.
void SelectLegacyGroup(size_t n);

// Writes the selected group's device count into the cache, which sizes the priorities page.
void PublishSelectedLegacyGroup();

struct SelectedLegacySlot {
    LEGACY_DEVICE_ORDER Group;
    size_t GroupOffset;
    size_t Slot;
};

// The slot at byte `offset` of the cached order, when it is one of the selected group's.
std::optional<SelectedLegacySlot> FindSelectedLegacySlot(size_t offset);

// The value that the slot at byte `offset` of the cached order swaps with when it is moved up or down.
std::optional<UINT16> GetLegacyGroupNeighbourValue(size_t offset, bool previous);

// False when a legacy option's group is damaged or has no enabled device, so that the boot walk skips it.
bool IsLegacyGroupBootable(const BOOT_OPTION_RECORD& record);

// Rewrites "LegacyDevOrder" with one group for each legacy option of BootOrder, drops the legacy options that have no
// group from BootOrder, and names the devices. A damaged order is left as it is.
EFI_STATUS BuildLegacyDevOrder();

// Whether "DisabledDevs" lists the device. A device that cannot be identified stays disabled.
bool IsBbsDeviceDisabled(const BBS_TABLE& entry);
