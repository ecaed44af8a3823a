#pragma once

#include "platform/uefi/types.h"

enum EFI_CONSOLE_CONTROL_SCREEN_MODE : UINT32 { EfiConsoleControlScreenText, EfiConsoleControlScreenGraphics };

// Switches the screen between the text console and free drawing.
struct EFI_CONSOLE_CONTROL_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("F42F7782-012E-4C12-9956-49F94304F721");
    using Self = EFI_CONSOLE_CONTROL_PROTOCOL;

    EFI_STATUS(EFIAPI* GetMode)(Self*, EFI_CONSOLE_CONTROL_SCREEN_MODE*, BOOLEAN* GopExists, BOOLEAN* StdInLocked);
    EFI_STATUS(EFIAPI* SetMode)(Self*, EFI_CONSOLE_CONTROL_SCREEN_MODE);
    EFI_STATUS(EFIAPI* LockStdIn)(Self*, const CHAR16* Password);
};
