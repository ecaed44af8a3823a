#pragma once

#include <string>
#include <vector>

#include "platform/uefi/legacy_bios.h"

struct LegacyDevices {
    std::vector<BBS_TABLE> Table;
    std::vector<std::string> Names;  // One for each entry.
};

// The disks that have an active partition, and the optical drives that have a disc.
LegacyDevices FindLegacyDevices();
