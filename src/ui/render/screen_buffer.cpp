#include "ui/render/screen_buffer.h"

#include "platform/state_reset.h"

namespace {

using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

CScreenBuffer gScreenBuffer;

const StateReset kReset([] { gScreenBuffer = {}; });

}  // namespace

CScreenBuffer& CScreenBuffer::GetInstance() {
    return gScreenBuffer;
}

void CScreenBuffer::Attach(EFI_GRAPHICS_OUTPUT_PROTOCOL* gop) {
    gop_ = gop;
    width_ = gop ? static_cast<int>(gop->Mode->Info->HorizontalResolution) : 0;
    height_ = gop ? static_cast<int>(gop->Mode->Info->VerticalResolution) : 0;
    saved_screen_ = {};
}

void CScreenBuffer::Capture() {
    saved_screen_ = {};
    saved_screen_ = PoolBuffer::Allocate(sizeof(Pixel) * width_ * height_);
    if (saved_screen_ && EFI_ERROR(gop_->Blt(gop_, saved_screen_.As<Pixel>(), EfiBltVideoToBltBuffer, 0, 0, 0, 0,
                                             width_, height_, sizeof(Pixel) * width_))) {
        saved_screen_ = {};
    }
}

void CScreenBuffer::Restore() {
    if (saved_screen_) {
        const UI_RECT screen{0, 0, width_, height_};
        BlitRects({&screen, 1}, saved_screen_.data());
    }
}

ByteSpan CScreenBuffer::GetSavedScreen() const {
    return saved_screen_.span();
}

void CScreenBuffer::BlitRects(std::span<const UI_RECT> rects, const void* pixels) {
    for (const UI_RECT& rect : rects) {
        if (rect.IsEmpty()) {
            continue;
        }
        gop_->Blt(gop_, static_cast<Pixel*>(const_cast<void*>(pixels)), EfiBltBufferToVideo, rect.Left, rect.Top,
                  rect.Left, rect.Top, rect.Width(), rect.Height(), sizeof(Pixel) * width_);
    }
}
