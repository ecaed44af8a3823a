#pragma once

#include <string>
#include <vector>

#include "platform/bytes.h"
#include "platform/device_path.h"

// One device of a legacy (BBS) boot option's group.
struct BBS_DEVICE_NAME {
    UINT16 BbsIndex = 0;
    std::u16string Name;
};

// A Boot#### or Driver#### load option.
struct BOOT_OPTION_RECORD {
    UINT16 Option = 0;
    UINT32 Attributes = 0;
    std::u16string Name;
    Bytes DevicePath;  // The whole FilePathList; its first path is known to be well formed.
    Bytes LoadOptions;
    size_t LegacyDevOrderOffset = 0;
    std::vector<BBS_DEVICE_NAME> LegacyDevices;

    const EFI_DEVICE_PATH_PROTOCOL* Path() const;
    bool IsActive() const;
    bool IsHidden() const;
    bool IsLegacy() const;
    // The BBS device type that names the option's group; only meaningful for a legacy option.
    UINT16 LegacyDeviceType() const;
    UINT16 LegacyDeviceCount() const { return static_cast<UINT16>(LegacyDevices.size()); }
};

// In NVRAM enumeration order. Loading, deleting and restoring options invalidates pointers into them.
extern std::vector<BOOT_OPTION_RECORD> gBootOptions;
extern std::vector<BOOT_OPTION_RECORD> gDriverOptions;

// The highest number that no option uses: it stands for "Disabled" wherever an order is edited.
extern UINT16 gBootDisabledNumber;
extern UINT16 gDriverDisabledNumber;

// Build option: hidden options stay behind the visible ones and out of lists and menus.
extern bool gHideHiddenOptions;

// Reads all options and their hot keys from NVRAM and normalises the orders. An external boot loads only the first
// entry of BootOrder.
EFI_STATUS LoadBootOptions();

// Loads the options that an external boot left out. Must run before setup opens, which saves whole orders.
void CompleteBootOptions();

BOOT_OPTION_RECORD* FindBootOption(UINT16 number);
BOOT_OPTION_RECORD* FindDriverOption(UINT16 number);

// A legacy option counts once for each device of its group.
UINT16 CountBootNowEntries();

// The first device of a legacy option's group, else the option's own name.
std::u16string GetBootOptionName(const BOOT_OPTION_RECORD& record);

// The option numbers of "BootOrder" as NVRAM holds them; empty when it is missing.
std::vector<UINT16> ReadStoredBootOrder();
