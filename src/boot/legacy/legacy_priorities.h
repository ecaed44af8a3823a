#pragma once

// The Compatibility Support Module boots its devices by the priorities in its BBS table, which are set before each
// boot.

#include <span>

#include "boot/options/boot_options.h"

// Ranks the devices of the legacy options in `order`, or of `record` alone when there is no order.
EFI_STATUS PrepareLegacyBootPriorities(const BOOT_OPTION_RECORD& record, std::span<const UINT16> order);

// Ranks one device of the option's group first, and all others behind it as BootOrder has them.
EFI_STATUS SetLegacyBootFirst(const BOOT_OPTION_RECORD& record, size_t device);
