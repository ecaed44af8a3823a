#pragma once

// The Compatibility Support Module boots its devices by the priorities in its BBS table, which are set before each
// boot.

#include <span>

#include "boot/options/boot_options.h"
#include "platform/uefi/legacy_bios.h"

// Ranks the devices of the legacy options in `order`, or of `record` alone when there is no order.
EFI_STATUS PrepareLegacyBootPriorities(const BOOT_OPTION_RECORD& record, std::span<const UINT16> order);

// Ranks one device of the option's group first, and all others behind it as BootOrder has them.
EFI_STATUS SetLegacyBootFirst(const BOOT_OPTION_RECORD& record, size_t device);

// From `first` on, ranks the devices that have no priority yet, group by group as the stored BootOrder has them.
EFI_STATUS AssignBbsPriorities(UINT16 first);

// Ranks the devices of the option's stored group from `next` on, and bars its disabled ones. False for a damaged
// group.
bool AssignGroupBbsPriorities(std::span<BBS_TABLE> table, UINT16& next, const BOOT_OPTION_RECORD& record);
