#pragma once

#include <span>

#include "platform/uefi/legacy_bios.h"

// Keeps one legacy boot option and one group of "LegacyDevOrder" for each type of device in the table. A group keeps
// the user's order for as long as it has the same devices.
void RefreshLegacyOptions(std::span<const BBS_TABLE> table);
