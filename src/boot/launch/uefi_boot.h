#pragma once

#include "platform/bytes.h"
#include "platform/device_path.h"

// Loads the image at `path`, or else the removable-media file of the device there, and runs it at TPL_APPLICATION.
EFI_STATUS BootUefiImage(const DevicePath& path, ByteSpan load_options, bool report_status);

// The last steps before a UEFI image gets the machine, whoever starts it.
void PrepareForUefiImage();

// Leaves the console blank, white on black and without a cursor.
void BlankConsole();
