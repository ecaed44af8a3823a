#pragma once

// The RAID driver with its form. The board starts it when the SATA mode is RAID, when the tuning wizard has asked for
// it, and while there are volumes.
void InstallRaidDriver();
