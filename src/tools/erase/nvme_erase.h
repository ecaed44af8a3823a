#pragma once

#include "tools/erase/erasable_drive.h"

// Appends the namespaces of every NVMe controller, up to the first error.
EFI_STATUS ScanNvmeDrives(SecureEraseDrives& drives);
