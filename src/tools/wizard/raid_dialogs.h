// The dialogs of the wizard's RAID tab. Each waits for its answer and then goes back to the current page.
#pragma once

#include "setup/items/page_table.h"
#include "tools/wizard/raid_config.h"

// The disks in two columns, for that place.
PAGE_ELEMENT BuildDiskList(const std::vector<RaidDisk>& disks, int x, int y, int width);

// Warns twice that the data on these disks will be lost. True when the user said Yes both times.
bool ConfirmRaidDisks(const std::vector<RaidDisk>& disks);

void ShowRaidResult(const RaidVolume& volume);

// For at least one volume.
void ShowRaidVolumeInfo(const std::vector<UINT8>& volumes);
