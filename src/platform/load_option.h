#pragma once

#include <optional>
#include <string>

#include "platform/device_path.h"
#include "platform/variables.h"

inline constexpr UINT32 LOAD_OPTION_ACTIVE = 0x1;
inline constexpr UINT32 LOAD_OPTION_HIDDEN = 0x8;
inline constexpr UINT32 LOAD_OPTION_CATEGORY_APP = 0x100;

inline constexpr VariableId kBootOrderVariable{u"BootOrder", kGlobalVariableGuid};

// The Boot#### variable of that number.
VariableName BootOptionVariable(UINT16 number);

// The device type of a path that starts with a BBS node; nothing for the path of a UEFI option.
std::optional<UINT16> GetBbsDeviceType(const DevicePath& path);

// The content of a Boot#### or Driver#### variable.
struct EFI_LOAD_OPTION {
    UINT32 Attributes = LOAD_OPTION_ACTIVE;
    std::u16string Name{};
    ::DevicePath DevicePath{};
    Bytes FurtherPaths{};  // The rest of the FilePathList. A legacy option may name its device there.
    Bytes LoadOptions{};

    // Nothing when the data is cut short or its device path is malformed.
    static std::optional<EFI_LOAD_OPTION> Parse(ByteSpan data);
    static std::optional<EFI_LOAD_OPTION> Read(const VariableId& variable);
    Bytes Encode() const;

    bool IsActive() const { return (Attributes & LOAD_OPTION_ACTIVE) != 0; }
    bool IsHidden() const { return (Attributes & LOAD_OPTION_HIDDEN) != 0; }
    bool IsLegacy() const { return GetBbsDeviceType(DevicePath).has_value(); }
    // The BBS device type that names the option's group; only meaningful for a legacy option.
    UINT16 LegacyDeviceType() const { return GetBbsDeviceType(DevicePath).value_or(0); }
};

// The head of a Key#### variable; InputKeyCount keys follow.
struct PACKED EFI_KEY_OPTION {
    UINT32 Revision : 8;
    UINT32 ShiftPressed : 1;
    UINT32 ControlPressed : 1;
    UINT32 AltPressed : 1;
    UINT32 LogoPressed : 1;
    UINT32 MenuPressed : 1;
    UINT32 SysReqPressed : 1;
    UINT32 Reserved : 16;
    UINT32 InputKeyCount : 2;
    UINT32 BootOptionCrc;
    UINT16 BootOption;
};
static_assert(offsetof(EFI_KEY_OPTION, BootOption) == 8 && sizeof(EFI_KEY_OPTION) == 10);

// Stores the option under the lowest free number, which it returns.
std::optional<UINT16> StoreNewBootOption(const EFI_LOAD_OPTION& option);

// The option numbers of "BootOrder" as NVRAM holds them; empty when it is missing.
std::vector<UINT16> ReadStoredBootOrder();
