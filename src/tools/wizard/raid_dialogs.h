// The dialogs of the wizard's RAID tab. Each waits for its answer and then goes back to the current page.
#pragma once

#include "setup/items/page_table.h"
#include "string_ids.h"
#include "tools/wizard/raid_config.h"

// The strings of the disk rows, one for each port, which the lists write as they show them.
inline constexpr UINT16 kPortDiskStrings = kStrRaidPortDisk0;
inline constexpr UINT16 kVolumeDiskStrings = kStrRaidVolumeDisk0;

// The disks in two columns, for that place. Each row shows the string `first_string` + its port.
PAGE_ELEMENT BuildDiskList(const std::vector<RaidDisk>& disks, int x, int y, int width,
                           UINT16 first_string = kPortDiskStrings);

// Warns twice that the data on these disks will be lost. True when the user said Yes both times.
bool ConfirmRaidDisks(const std::vector<RaidDisk>& disks);

void ShowRaidResult(const RaidVolume& volume);

// For at least one volume.
void ShowRaidVolumeInfo(const std::vector<UINT8>& volumes);
