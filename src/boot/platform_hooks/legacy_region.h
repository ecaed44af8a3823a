#pragma once

// Where an operating system that does not ask UEFI finds the ACPI and SMBIOS entry points.

#include "platform/services.h"

// HOOK_BEFORE_UEFI_BOOT: copies the entry points into the legacy F segment.
EFI_STATUS CopyLegacyFSegmentTables();

// HOOK_BEFORE_LEGACY_BOOT: wipes that copy of the RSDP, as the Compatibility Support Module brings its own.
void ClearLegacyRsdpCopy();

// Both hooks: publishes the RSDP's address in "RsdpAddr" when the board is set to.
EFI_STATUS UpdateRsdpAddrVariable();

// Sends accesses to the E and F segments to DRAM, keeping the memory types that they had, or puts those back.
void SetLegacyRegionWritable(bool writable);
