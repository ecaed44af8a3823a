#pragma once

#include <optional>
#include <string>

#include "platform/device_path.h"

// What a device's path adds to its name in the boot lists.
struct BootDeviceSuffix {
    std::optional<std::u16string> Text;  // The size of a disk that is present.
    bool OnboardFunction1 = false;       // The path passes function 1 of PCI device 0.
    bool InM2Slot1 = false;
    bool InM2Slot2 = false;
};

BootDeviceSuffix GetBootDeviceSuffix(const DevicePath& path);

// " (<size>MB) " of the disk that holds the path, when its medium is present and its block size known.
std::optional<std::u16string> GetMediaSizeSuffix(const DevicePath& path);

// The disk that holds a partition; `handle` itself when it is no partition or its disk cannot be found.
EFI_HANDLE GetWholeDiskHandle(EFI_HANDLE handle);

// Drives pad their model names with blanks.
std::u16string WithoutTrailingBlanks(std::u16string_view text);
