#include "ui/render/pool_bitmap.h"

#include "platform/pages.h"
#include "platform/pool.h"
#include "platform/uefi/tables.h"

namespace {

// For large blocks the firmware's pool costs several times what its pages do: the screen's bitmap and the largest
// canvases and pictures take pages of their own. Rows' canvases stay in the pool: with tens of them in pages, every
// later allocation of setup's entry grew slower.
constexpr size_t kPagesFrom = 64 * EFI_PAGE_SIZE;

void ReleasePool(void* address, void*) {
    FreePoolAndClear(&address);
}

void ReleasePages(void*, void* pages) {
    delete static_cast<PageBuffer*>(pages);
}

}  // namespace

bool AllocateBitmap(SkBitmap& bitmap, int width, int height) {
    bitmap.reset();
    if (width <= 0 || height <= 0) {
        return false;
    }
    const size_t row_bytes = static_cast<size_t>(width) * sizeof(UINT32);
    const size_t size = row_bytes * static_cast<size_t>(height);
    const SkImageInfo info = SkImageInfo::MakeN32Premul(width, height);
    if (size >= kPagesFrom) {
        PageBuffer pixels = PageBuffer::Allocate(size);
        if (!pixels) {
            return false;
        }
        UINT8* data = pixels.data();
        return bitmap.installPixels(info, data, row_bytes, nullptr, ReleasePages, new PageBuffer(std::move(pixels)));
    }
    PoolBuffer pixels = PoolBuffer::Allocate(size);
    return pixels && bitmap.installPixels(info, pixels.Release(), row_bytes, nullptr, ReleasePool, nullptr);
}

void MakeOpaque(SkBitmap& bitmap) {
    for (UINT32& pixel : PixelsOf(bitmap)) {
        pixel |= SK_ColorBLACK;
    }
    bitmap.setAlphaType(kOpaque_SkAlphaType);
}
