#pragma once

#include "platform/uefi/console.h"

// Brings the console and gShownScreen up to gActiveScreen on these rows, which lie on the screen. Firmware consoles are
// slow, so as little as possible is written.
void FlushRows(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& console, UINTN first, UINTN last);
