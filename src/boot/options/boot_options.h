#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "platform/device_path.h"
#include "platform/variables.h"

inline constexpr UINT32 LOAD_OPTION_ACTIVE = 0x1;
inline constexpr UINT32 LOAD_OPTION_HIDDEN = 0x8;

// The device type of a path that starts with a BBS node; nothing for the path of a UEFI option.
std::optional<UINT16> GetBbsDeviceType(const DevicePath& path);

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
    std::u16string VariableName;  // As NVRAM spells it, which may be in lower case.
    ::DevicePath DevicePath;
    Bytes FurtherPaths;  // The rest of the FilePathList. A legacy option names its device there.
    Bytes LoadOptions;
    size_t LegacyDevOrderOffset = 0;
    std::vector<BBS_DEVICE_NAME> LegacyDevices;

    VariableId Variable() const { return {VariableName.c_str(), kGlobalVariableGuid}; }
    bool IsActive() const { return (Attributes & LOAD_OPTION_ACTIVE) != 0; }
    bool IsHidden() const { return (Attributes & LOAD_OPTION_HIDDEN) != 0; }
    bool IsLegacy() const { return GetBbsDeviceType(DevicePath).has_value(); }
    // The BBS device type that names the option's group; only meaningful for a legacy option.
    UINT16 LegacyDeviceType() const { return GetBbsDeviceType(DevicePath).value_or(0); }
    UINT16 LegacyDeviceCount() const { return static_cast<UINT16>(LegacyDevices.size()); }
    UINT16 BootNowEntryCount() const { return IsLegacy() ? LegacyDeviceCount() : 1; }
};

// The content of a load-option variable; nothing when it is cut short or its device path is malformed.
std::optional<BOOT_OPTION_RECORD> ParseLoadOption(ByteSpan data);

// The Boot#### variable of that number.
VariableName BootOptionVariable(UINT16 number);

// In NVRAM enumeration order. Loading, deleting and restoring options invalidates pointers into them.
extern std::vector<BOOT_OPTION_RECORD> gBootOptions;
extern std::vector<BOOT_OPTION_RECORD> gDriverOptions;

// The highest number that no option uses: it stands for "Disabled" wherever an order is edited.
extern UINT16 gBootDisabledNumber;
extern UINT16 gDriverDisabledNumber;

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
