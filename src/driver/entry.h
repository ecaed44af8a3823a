#pragma once

#include "platform/uefi/tables.h"

// Brings the engine up and installs the driver's interfaces. After a failure nothing of the driver is left behind, as
// its image is about to be unloaded.
EFI_STATUS SetupEngineEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);
