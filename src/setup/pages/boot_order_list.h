// Boot options as tiles that the user puts in order, for VEXO Mode and the Boot page.
#pragma once

#include <span>
#include <vector>

#include "platform/uefi/legacy_bios.h"
#include "setup/items/page_table.h"

enum class BootDeviceKind { kFloppy = BBS_FLOPPY, kDisk = BBS_HARDDISK, kCdRom = BBS_CDROM, kUsb = BBS_USB };

// By the first node of the option's path. Whatever is not known is a disk.
BootDeviceKind GetBootDeviceKind(UINT16 option);

// A vertical grid. After every move `order` gets the option numbers of its tiles; it must outlive the grid.
PAGE_ELEMENT BootOrderGrid(std::vector<UINT16>& order, int spacing);
PAGE_ELEMENT BootOptionTile(UINT16 option, int width, int height, int font);

// Puts the numbers of `shown`, in that sequence, into the slots of `order` that hold them. Every other slot stays.
// False, and no change, unless those slots hold exactly these numbers.
bool RearrangeBootOrder(std::span<UINT16> order, std::span<const UINT16> shown);
