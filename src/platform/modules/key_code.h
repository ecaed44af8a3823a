#pragma once

#include <cstddef>

#include "platform/uefi/types.h"

// One key stroke as the key-code module reports it. Its first twelve bytes are those of an EFI_KEY_DATA.
struct UI_KEY_RECORD {
    UINT16 ScanCode = 0;
    CHAR16 UnicodeChar = 0;
    UINT32 KeyShiftState = 0;
    UINT8 KeyToggleState = 0;
    UINT8 Reserved[3] = {};
    UINT32 KeyCode = 0;  // The physical key; 0 when the stroke came through Simple Text Input Ex.
    UINT32 ModuleData = 0;
};
static_assert(sizeof(UI_KEY_RECORD) == 20 && offsetof(UI_KEY_RECORD, KeyCode) == 12);

// Installed on the console-input handle by boards that have the key-code module.
struct KEY_CODE_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("0ADFB62D-FF74-484C-8944-F85C4BEA87A8");

    EFI_STATUS(EFIAPI* Reset)(KEY_CODE_PROTOCOL* self, BOOLEAN extended_verification);
    EFI_STATUS(EFIAPI* ReadKey)(KEY_CODE_PROTOCOL* self, UI_KEY_RECORD* key);
    EFI_EVENT WaitForKey;
};
