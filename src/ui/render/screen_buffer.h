#pragma once

#include <span>

#include "platform/bytes.h"
#include "platform/pool.h"
#include "platform/uefi/graphics.h"
#include "ui/geometry.h"

// The toolkit's way to the screen.
class CScreenBuffer {
public:
    static CScreenBuffer& GetInstance();

    // Takes the size of the current mode and drops the saved copy. CRootElement::Open calls it.
    void Attach(EFI_GRAPHICS_OUTPUT_PROTOCOL* gop);
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }

    // Saves the whole screen before something else draws on it, and puts it back.
    void Capture();
    void Restore();
    // Empty when nothing is saved.
    ByteSpan GetSavedScreen() const;

    // Copies the rectangles of a full-screen picture to the same places on the screen.
    void BlitRects(std::span<const UI_RECT> rects, const void* pixels);

private:
    EFI_GRAPHICS_OUTPUT_PROTOCOL* gop_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    PoolBuffer saved_screen_;
};
