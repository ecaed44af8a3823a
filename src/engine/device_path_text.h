#pragma once

#include <string>

#include "platform/device_path.h"

// A short text form of a device path, of at most 511 characters, for devices that have no better name.
std::u16string DevicePathToText(const DevicePath& path);
