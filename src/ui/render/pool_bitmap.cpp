#include "ui/render/pool_bitmap.h"

#include "platform/pool.h"

bool AllocateBitmap(SkBitmap& bitmap, int width, int height) {
    bitmap.reset();
    if (width <= 0 || height <= 0) {
        return false;
    }
    const size_t row_bytes = static_cast<size_t>(width) * sizeof(UINT32);
    PoolBuffer pixels = PoolBuffer::Allocate(row_bytes * static_cast<size_t>(height));
    const auto release = [](void* address, void*) { FreePoolAndClear(&address); };
    return pixels && bitmap.installPixels(SkImageInfo::MakeN32Premul(width, height), pixels.Release(), row_bytes,
                                          nullptr, release, nullptr);
}

void MakeOpaque(SkBitmap& bitmap) {
    for (UINT32& pixel : PixelsOf(bitmap)) {
        pixel |= SK_ColorBLACK;
    }
    bitmap.setAlphaType(kOpaque_SkAlphaType);
}
