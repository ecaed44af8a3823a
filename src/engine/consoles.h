// The display devices that the POST screen uses.
#pragma once

#include "platform/modules/console_control.h"
#include "platform/uefi/graphics.h"

extern EFI_GRAPHICS_OUTPUT_PROTOCOL* gGop;             // Null without a graphics device.
extern EFI_CONSOLE_CONTROL_PROTOCOL* gConsoleControl;  // Null until the POST screen has started, or when there is none.

// Sets gGop afresh. Virtual instances alone, which have no device path, do not count as a graphics device.
void FindGraphicsOutput();

// Does nothing without console control.
void SetConsoleMode(EFI_CONSOLE_CONTROL_SCREEN_MODE mode);
