#include "board/modules/raid/raid_volumes.h"

#include <algorithm>
#include <vector>

namespace {

constexpr VariableId kVolumesVariable{u"RaidVolumes", raid_form::kPackageList};
constexpr UINT8 kAllPorts = (1 << std::size(kRaidDrives)) - 1;

std::vector<RaidDrive> DrivesOn(UINT8 ports) {
    std::vector<RaidDrive> drives;
    for (size_t port = 0; port < std::size(kRaidDrives); ++port) {
        if (ports & 1 << port) {
            drives.push_back(kRaidDrives[port]);
        }
    }
    return drives;
}

// How many of that many drives' room is left for data; 0 when the level cannot use that number.
size_t DataDrives(UINT8 level, size_t count) {
    switch (level) {
    case kCodeRaid0:
        return count >= 2 ? count : 0;
    case raid_form::kCodeRaid1:
        return count == 2 ? 1 : 0;
    case raid_form::kCodeRaid5:
        return count >= 3 ? count - 1 : 0;
    case raid_form::kCodeRaid10:
        return count == 4 ? 2 : 0;
    default:
        return 0;
    }
}

}  // namespace

UINT32 RaidVolumeRecord::Gigabytes() const {
    const std::vector<RaidDrive> drives = DrivesOn(Ports);
    const auto count = static_cast<UINT32>(DataDrives(Level, drives.size()));
    return count > 0 ? count * std::ranges::min(drives, {}, &RaidDrive::Gigabytes).Gigabytes : 0;
}

bool RaidVolumeRecord::IsPossible() const {
    const std::vector<RaidDrive> drives = DrivesOn(Ports);
    return Gigabytes() > 0 && std::ranges::count(drives, drives.front().Bus, &RaidDrive::Bus) == std::ssize(drives);
}

RaidVolumes RaidVolumes::Read() {
    return ReadVariableAs<RaidVolumes>(kVolumesVariable).value_or(RaidVolumes{});
}

EFI_STATUS RaidVolumes::Write() const {
    return WriteVariableAs(kVolumesVariable, kPersistentBootOnly, *this);
}

UINT8 RaidVolumes::FreePorts() const {
    UINT8 ports = kAllPorts;
    for (const RaidVolumeRecord& volume : Records) {
        ports &= ~volume.Ports;
    }
    return ports;
}

UINT8 RaidVolumes::Mask() const {
    UINT8 mask = 0;
    for (size_t index = 0; index < Records.size(); ++index) {
        mask |= (Records[index].Ports != 0) << index;
    }
    return mask;
}
