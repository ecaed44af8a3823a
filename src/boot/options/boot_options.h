#pragma once

#include <string>
#include <vector>

#include "platform/load_option.h"

// One device of a legacy (BBS) boot option's group.
struct BBS_DEVICE_NAME {
    UINT16 BbsIndex = 0;
    std::u16string Name;
};

// A Boot#### or Driver#### load option.
struct BOOT_OPTION_RECORD : EFI_LOAD_OPTION {
    UINT16 Option = 0;
    std::u16string VariableName{};  // As NVRAM spells it, which may be in lower case.
    size_t LegacyDevOrderOffset = 0;
    std::vector<BBS_DEVICE_NAME> LegacyDevices{};

    VariableId Variable() const { return {VariableName.c_str(), kGlobalVariableGuid}; }
    UINT16 LegacyDeviceCount() const { return static_cast<UINT16>(LegacyDevices.size()); }
    UINT16 BootNowEntryCount() const { return IsLegacy() ? LegacyDeviceCount() : 1; }
};

// In NVRAM enumeration order. Loading, deleting and restoring options invalidates pointers into them.
extern std::vector<BOOT_OPTION_RECORD> gBootOptions;
extern std::vector<BOOT_OPTION_RECORD> gDriverOptions;

// The highest number that no option uses: it stands for "Disabled" wherever an order is edited.
extern UINT16 gBootDisabledNumber;
extern UINT16 gDriverDisabledNumber;

// Reads all options and their hot keys from NVRAM and normalises the orders. An external boot loads only the first
// entry of BootOrder.
EFI_STATUS LoadBootOptions();

// False before the options were loaded and after an external boot has loaded just one.
bool AreAllOptionsLoaded();

// Loads all options unless they are. Must run before setup opens, which edits whole orders.
void CompleteBootOptions();

BOOT_OPTION_RECORD* FindBootOption(UINT16 number);
BOOT_OPTION_RECORD* FindDriverOption(UINT16 number);

// A legacy option counts once for each device of its group.
UINT16 CountBootNowEntries();

// The first device of a legacy option's group, else the option's own name.
std::u16string GetBootOptionName(const BOOT_OPTION_RECORD& record);
