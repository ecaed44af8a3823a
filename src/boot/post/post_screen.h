// The first thing on the display: the logo, or the text POST screen.
#pragma once

#include "platform/uefi/types.h"

// One bit for each console protocol that has arrived: 0x01 Graphics Output, 0x02 console control, 0x04 text input,
// 0x08 text output, 0x10 pointer device.
extern UINT32 gConsoleArrivalMask;

// Watches for the consoles and starts the POST screen once they have all arrived.
EFI_STATUS RegisterConsoleNotifications();
void UnregisterConsoleNotifications();

// Starts it with whatever consoles there are, unless it has been started.
void EnsurePostScreen();

void ShowPostTextScreen();

// Leaves the logo for the text screen; EFI_UNSUPPORTED when the logo is not shown.
EFI_STATUS SwitchToPostScreen();
