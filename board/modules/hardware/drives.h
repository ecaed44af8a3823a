#pragma once

// Four drives on the chipset's SATA ports that answer IDENTIFY and the ATA security commands but hold no data, and
// the marker on the emulator's own NVMe controllers.
void InstallDrives();
