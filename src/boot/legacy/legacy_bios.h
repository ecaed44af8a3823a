#pragma once

#include <span>

#include "platform/device_path.h"
#include "platform/uefi/legacy_bios.h"

// The Compatibility Support Module; null until LocateLegacyBios has found it.
extern EFI_LEGACY_BIOS_PROTOCOL* gLegacyBios;

EFI_STATUS LocateLegacyBios();

// The module's own tables: writes go straight to it.
struct BbsInfo {
    std::span<HDD_INFO> Channels;
    std::span<BBS_TABLE> Entries;
};

EFI_STATUS ReadBbsInfo(BbsInfo& info);

// The path on the entry's own handle.
std::optional<DevicePath> GetBbsHandlePath(const BBS_TABLE& entry);
// A device behind USB may be named by its port, its class or its serial number.
bool IsUsbDevicePath(EFI_HANDLE handle);

// The path of the Block I/O handle that stands for the entry's drive number.
std::optional<DevicePath> FindBbsEntryBlockIo(const BBS_TABLE& entry);

// The first of those two that exists.
std::optional<DevicePath> FindBbsEntryPath(const BBS_TABLE& entry);

// At most `limit` characters of the entry's real-mode description; empty when it has none.
// Whether the entry points at a description at all; the text there may still be empty.
bool HasBbsDescription(const BBS_TABLE& entry);
std::u16string ReadBbsDescription(const BBS_TABLE& entry, size_t limit);
