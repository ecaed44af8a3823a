#pragma once

#include "platform/pool.h"
#include "platform/uefi/firmware_volume.h"

// A section of a file from the first firmware volume that has it; empty when none does.
PoolBuffer ReadFirmwareFileSection(const EFI_GUID& file, UINT8 section_type = EFI_SECTION_RAW, UINTN instance = 0);

// The content, after its GUID, of the freeform section with that sub-type in the running image's own file.
EFI_STATUS ReadOwnFreeformSection(const EFI_GUID& sub_type, PoolBuffer& content);
