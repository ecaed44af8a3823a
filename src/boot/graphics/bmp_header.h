#pragma once

#include <cstddef>

#include "platform/uefi/types.h"

// A BMP's file header and 40-byte information header. The palette, if any, follows.
struct [[gnu::packed]] BMP_HEADER {
    static constexpr UINT16 kSignature = 'B' | 'M' << 8;

    UINT16 Signature = kSignature;
    UINT32 FileSize = 0;
    UINT32 Reserved = 0;
    UINT32 PixelOffset = 0;
    UINT32 InfoHeaderSize = 40;
    UINT32 Width = 0;
    UINT32 Height = 0;  // The rows are stored bottom-up.
    UINT16 Planes = 1;
    UINT16 BitsPerPixel = 0;
    UINT32 Compression = 0;
    UINT32 ImageSize = 0;
    UINT32 PixelsPerMeterX = 0;
    UINT32 PixelsPerMeterY = 0;
    UINT32 ColorsUsed = 0;
    UINT32 ColorsImportant = 0;

    // Rows are padded to a multiple of four bytes.
    UINTN RowSize() const { return (UINTN{Width} * BitsPerPixel + 31) / 32 * 4; }
};
static_assert(sizeof(BMP_HEADER) == 54 && offsetof(BMP_HEADER, Width) == 18 && offsetof(BMP_HEADER, Compression) == 30);
