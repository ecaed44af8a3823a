#pragma once

// Turns the short device paths that boot options may have into paths that an image can be loaded from.

#include <optional>

#include "platform/device_path.h"

// Whether the path starts with a partition instead of the controller that leads to it.
bool IsShortHdDevicePath(const DevicePath& path);

// The same path through the first disk that has that partition.
std::optional<DevicePath> ExpandShortHdDevicePath(const DevicePath& path);

// For a path that starts with a USB class or WWID node: a file system of a matching device whose removable-media file
// loads. Else null.
EFI_HANDLE FindUsbBootFileSystem(const DevicePath& path);

// The removable-media file on the file system of `volume`.
std::optional<DevicePath> GetRemovableMediaFilePath(EFI_HANDLE volume);

// LoadImage under the boot policy. No image is left loaded when it fails.
EFI_STATUS LoadBootImage(const DevicePath& path, EFI_HANDLE& image);
