// The first thing on the display: the logo, or the text POST screen.
#pragma once

#include "platform/uefi/types.h"

// Watches for the consoles and starts the POST screen once they have all arrived.
EFI_STATUS RegisterConsoleNotifications();
void UnregisterConsoleNotifications();

// Starts it with whatever consoles there are, unless it has been started.
void EnsurePostScreen();

void ShowPostTextScreen();

// Leaves the logo for the text screen; EFI_UNSUPPORTED when the logo is not shown.
EFI_STATUS SwitchToPostScreen();
