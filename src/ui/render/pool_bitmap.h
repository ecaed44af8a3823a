#pragma once

#include <SkBitmap.h>

#include <span>

#include "platform/uefi/types.h"

// Gives the bitmap transparent 32-bit pixels of its own. False, and an empty bitmap, when memory is short.
bool AllocateBitmap(SkBitmap& bitmap, int width, int height);

inline std::span<UINT32> PixelsOf(const SkBitmap& bitmap) {
    return {static_cast<UINT32*>(bitmap.getPixels()), bitmap.getSize() / sizeof(UINT32)};
}

// For pixels in Blt order, whose fourth byte means nothing.
void MakeOpaque(SkBitmap& bitmap);
