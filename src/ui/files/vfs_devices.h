#pragma once

#include <optional>

#include "ui/files/vfs_handle.h"

// One opener for each kind of device; null when the file cannot be had. Without a length a range runs to the end.
std::unique_ptr<VFS_HANDLE> OpenVolumeFile(EFI_HANDLE volume, std::string_view path, UINT64 mode);
std::unique_ptr<VFS_HANDLE> OpenFirmwareFile(EFI_HANDLE volume, std::string_view name, UINT8 section_type);
std::unique_ptr<VFS_HANDLE> OpenMemoryRange(UINT64 start, std::optional<UINT64> length);
std::unique_ptr<VFS_HANDLE> OpenBlockRange(EFI_HANDLE device, UINT64 offset, std::optional<UINT64> length);
std::unique_ptr<VFS_HANDLE> OpenLoadFile(EFI_HANDLE device);
