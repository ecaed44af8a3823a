#pragma once

#include <span>
#include <string_view>

#include "platform/bytes.h"
#include "platform/device_path.h"

inline constexpr std::u16string_view kRemovableMediaFile = u"\\EFI\\BOOT\\BOOTX64.EFI";

// Boots Boot####. `order` is the rest of BootOrder from this option on, from which legacy devices are ranked.
EFI_STATUS BootOptionByNumber(UINT16 number, std::span<const UINT16> order = {});

// Starts the UEFI image or the legacy device at `path`, and returns when that fails or the image ends.
EFI_STATUS LaunchBootOption(const DevicePath& path, ByteSpan load_options, bool report_status);

// Start a file from the first firmware volume, or the first file system, from which it starts.
EFI_STATUS LaunchFvFile(const EFI_GUID& file);
EFI_STATUS LaunchFileFromAnyVolume(std::u16string_view path);

struct BOOT_OPTION_RECORD;

// Launches an option with "BootCurrent" naming it for as long as it runs.
EFI_STATUS LaunchAsBootCurrent(const BOOT_OPTION_RECORD& option);

// Member of HOOK_AFTER_LEGACY_BOOT: tries the remaining devices of the current option's group.
void RepeatLegacyBootCurrent();
