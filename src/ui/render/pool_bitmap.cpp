#include "ui/render/pool_bitmap.h"

#include <cstdlib>

bool AllocateBitmap(SkBitmap& bitmap, int width, int height) {
    bitmap.reset();
    if (width <= 0 || height <= 0) {
        return false;
    }
    const size_t row_bytes = static_cast<size_t>(width) * sizeof(UINT32);
    // The C heap hands out large blocks as pages: for the frame and the large pictures and canvases, the pool costs
    // several times as much to take and to give back.
    void* pixels = std::calloc(static_cast<size_t>(height), row_bytes);
    const auto release = [](void* address, void*) { std::free(address); };
    return pixels && bitmap.installPixels(SkImageInfo::MakeN32Premul(width, height), pixels, row_bytes, nullptr,
                                          release, nullptr);
}

void MakeOpaque(SkBitmap& bitmap) {
    for (UINT32& pixel : PixelsOf(bitmap)) {
        pixel |= SK_ColorBLACK;
    }
    bitmap.setAlphaType(kOpaque_SkAlphaType);
}
