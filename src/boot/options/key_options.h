#pragma once

#include <string>
#include <vector>

#include "platform/services.h"

// A key combination that a Key#### variable binds to a boot option.
struct HOT_KEY_ENTRY {
    UINT16 ScanCode = 0;
    CHAR16 UnicodeChar = 0;
    UINT32 ShiftState = 0;
    UINT16 BootOption = 0;
    UINT32 BootOptionCrc = 0;  // Of the whole Boot#### variable when the key was bound.
};

extern std::vector<HOT_KEY_ENTRY> gHotKeys;

// Announces hot-key support in "BootOptionSupport" and reloads the whole table.
void LoadKeyOptions();

// Appends the Key#### variable of that name, unless it is damaged or its boot option changed since it was written.
void AddKeyOption(const std::u16string& name);
