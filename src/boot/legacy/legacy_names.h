#pragma once

// The names under which legacy devices appear in menus and on the boot pages.

#include <optional>
#include <string>

#include "boot/legacy/legacy_bios.h"
#include "boot/options/boot_options.h"

inline constexpr size_t kMaxBbsNameLength = 50;

// The name of the group's first device in the cached order; nothing when the group cannot be read.
std::optional<std::u16string> GetLegacyGroupName(const BOOT_OPTION_RECORD& record);

// The entry's own description, else where the device is attached and what it is.
std::u16string GetBbsDeviceName(const BbsInfo& bbs, UINT16 bbs_index);

// That name with the device's M.2 slot and size.
std::u16string NameBbsDevice(const BbsInfo& bbs, UINT16 bbs_index);
