#pragma once

#include "tools/erase/erasable_drive.h"

// Appends the solid-state drives on every AHCI controller.
void ScanSataDrives(SecureEraseDrives& drives);
