// The modelled RAID controller's drives and volumes. They hold no data; the volumes' metadata is kept in NVRAM.
#pragma once

#include <array>
#include <string_view>

#include "platform/modules/raid_form.h"

inline constexpr UINT8 kCodeRaid0 = 1;

struct RaidDrive {
    std::u16string_view Model;
    std::u16string_view Serial;
    UINT32 Gigabytes;
    std::u16string_view Bus;
};

// By port.
inline constexpr RaidDrive kRaidDrives[] = {
    {u"Halden SSD 500", u"H5S20417", 500, raid_form::kSataBus},
    {u"Halden NV 1000", u"HNV83052", 1000, raid_form::kPcieBus},
    {u"Norvik HD20", u"NK6617Q2", 2000, raid_form::kSataBus},
    {u"Tessera SSD 250", u"TS250918", 250, raid_form::kSataBus},
};

struct RaidVolumeRecord {
    UINT8 Level;
    UINT8 Ports;  // None where there is no volume.

    UINT32 Gigabytes() const;
    // The drives share a bus, and their number suits the level.
    bool IsPossible() const;
};

struct RaidVolumes {
    static RaidVolumes Read();
    EFI_STATUS Write() const;

    UINT8 FreePorts() const;
    UINT8 Mask() const;

    std::array<RaidVolumeRecord, raid_form::kVolumeCount> Records{};
};
