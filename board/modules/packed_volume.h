#pragma once

#include "platform/bytes.h"
#include "platform/pages.h"

// The firmware volume that board.efi carries, packed at build time: its length as 8 little-endian bytes, then one LZ4
// block. Empty when the packed bytes do not unpack to exactly that length.
PageBuffer UnpackVolume(ByteSpan packed);
