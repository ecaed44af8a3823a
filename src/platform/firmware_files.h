#pragma once

#include <optional>
#include <span>

#include "platform/pool.h"
#include "platform/uefi/firmware_volume.h"

// A section of a file from the first firmware volume that has it; empty when none does.
PoolBuffer ReadFirmwareFileSection(const EFI_GUID& file, UINT8 section_type = EFI_SECTION_RAW, UINTN instance = 0);

// Reads the section into `room` instead of a buffer of its own, and returns its size; nothing when no volume has it, or
// when it is empty or larger than `room`, which may then hold some of it. For a large section that the caller has room
// for anyway: the firmware's allocating it and our freeing it each cost about as much as the reading.
std::optional<UINTN> ReadFirmwareFileSectionInto(std::span<UINT8> room, const EFI_GUID& file,
                                                 UINT8 section_type = EFI_SECTION_RAW, UINTN instance = 0);

// The content, after its GUID, of the freeform section with that sub-type in the running image's own file.
EFI_STATUS ReadOwnFreeformSection(const EFI_GUID& sub_type, PoolBuffer& content);
