// What the storage list and the secure-erase tool both need to know of a SATA drive.
#pragma once

#include <string>

#include "platform/uefi/ata.h"

// Without its trailing blanks.
std::u16string GetAtaModel(const ATA_IDENTIFY_DATA& identity);

UINT64 GetAtaCapacity(const ATA_IDENTIFY_DATA& identity);

// Decimal gigabytes with one digit after the point, rounded down.
std::u16string FormatCapacity(UINT64 bytes);

// Whether the M.2 socket holds a SATA drive, which then takes over one of the processor's SATA ports.
bool IsM2SataDrivePresent();
