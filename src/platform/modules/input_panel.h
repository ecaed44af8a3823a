#pragma once

#include <cstddef>

#include "platform/modules/pointer_device.h"
#include "platform/uefi/graphics.h"

enum INPUT_PANEL_MODE : UINT32 {
    INPUT_PANEL_MODE_NONE = 0,  // No field asks for particular keys.
    INPUT_PANEL_MODE_KEYPAD = 1,
    INPUT_PANEL_MODE_KEYBOARD = 3,
};

// For GetPosition.
inline constexpr UINT32 kInputPanelTopLeft = 0;

// The board's on-screen keyboard. It draws and reads the pointer through the interfaces that it is given, and its
// strokes arrive as console input.
struct INPUT_PANEL_PROTOCOL {
    static constexpr EFI_GUID kGuid = Guid("96FD60F3-0BC8-4A11-84F1-2EB1CB5BA5A3");
    using Self = INPUT_PANEL_PROTOCOL;
    using Operation = EFI_STATUS(EFIAPI*)(Self*);

    Operation Start;
    void* Reserved1[2];
    Operation Show;
    Operation Hide;
    // The buffer has room for the whole panel.
    EFI_STATUS(EFIAPI* CopyPixels)(Self*, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer);
    void* Reserved6;
    EFI_STATUS(EFIAPI* SetMode)(Self*, UINT32 mode);
    EFI_STATUS(EFIAPI* GetSize)(Self*, UINT32* width, UINT32* height);
    EFI_STATUS(EFIAPI* SetPosition)(Self*, UINT32 x, UINT32 y);
    EFI_STATUS(EFIAPI* GetPosition)(Self*, UINT32 corner, UINT32* x, UINT32* y);
    // Null while the pointer is elsewhere.
    EFI_STATUS(EFIAPI* SetPointer)(Self*, POINTER_DEVICE_PROTOCOL* pointer);
    BOOLEAN Visible;
    Operation Stop;
    EFI_STATUS(EFIAPI* SetGraphicsOutput)(Self*, EFI_GRAPHICS_OUTPUT_PROTOCOL* output, BOOLEAN enable);
};

static_assert(offsetof(INPUT_PANEL_PROTOCOL, Show) == 3 * sizeof(void*));
static_assert(offsetof(INPUT_PANEL_PROTOCOL, SetMode) == 7 * sizeof(void*));
static_assert(offsetof(INPUT_PANEL_PROTOCOL, SetPointer) == 11 * sizeof(void*));
static_assert(offsetof(INPUT_PANEL_PROTOCOL, SetGraphicsOutput) == 14 * sizeof(void*));
