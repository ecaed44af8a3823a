#pragma once

#include <string>
#include <vector>

#include "platform/uefi/types.h"

// The names of the boot-now entries.
std::vector<std::u16string> ListBootNowNames();
// Boots the entry with that index, and goes back to the current page when it returns.
void BootEntry(UINT64 index);

// The boot menu that was asked for during POST. Returns when "Enter Setup" is chosen or nothing boots.
void GraphicalBootMenu();

// The boot menu inside setup: a dialog whose entries boot at once.
void ShowGraphicalBootMenu();
