// Drives the RAID driver's form as a user would. Without the driver there are no disks and no volumes.
#pragma once

#include <string>
#include <vector>

#include "platform/uefi/types.h"

enum class DiskBus : UINT8 { kPcie, kSata };
enum class RaidLevel : UINT8 { kRaid0, kRaid1, kRaid5, kRaid10 };

struct RaidDisk {
    UINT8 Port;
    std::u16string Text;  // Two lines.
};

struct RaidVolume {
    std::u16string Name;
    std::u16string Level;
    std::u16string Size;
    std::u16string Status;
    std::vector<RaidDisk> Disks;
};

bool IsRaidDriverPresent();

// The disks on that bus that can go into a new volume, by port.
std::vector<RaidDisk> ListFreeDisks(DiskBus bus);
std::vector<UINT8> ListVolumes();
RaidVolume DescribeVolume(UINT8 index);

size_t LeastDisksOf(RaidLevel level);
// The first of `disks`: all for RAID 0, else as many as the level takes.
std::vector<RaidDisk> PickRaidDisks(std::vector<RaidDisk> disks, RaidLevel level);

struct RaidCreation {
    enum { kCreated, kDisksDiffer, kFailed } Outcome;
    UINT8 Volume = 0;
};

// Destroys the data on the `confirmed` disks. Selects none unless the driver would pick exactly these.
RaidCreation CreateRaidVolume(RaidLevel level, DiskBus bus, const std::vector<RaidDisk>& confirmed);
