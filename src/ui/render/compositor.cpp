#include "ui/render/compositor.h"

#include <SkCanvas.h>

#include "platform/pages.h"
#include "platform/state_reset.h"
#include "platform/status_code.h"
#include "ui/render/pool_bitmap.h"
#include "ui/render/screen_buffer.h"
#include "ui/render/tree_painter.h"
#include "ui/view_node.h"

// The screen's bitmap takes megabytes, which the firmware hands out several times faster as pages than from its pool.
struct CCompositor::Frame {
    static std::unique_ptr<Frame> Allocate(int width, int height) {
        if (width <= 0 || height <= 0) {
            return nullptr;
        }
        const size_t row_bytes = static_cast<size_t>(width) * sizeof(UINT32);
        PageBuffer pixels = PageBuffer::Allocate(row_bytes * static_cast<size_t>(height));
        SkBitmap bitmap;
        if (!pixels || !bitmap.installPixels(SkImageInfo::MakeN32Premul(width, height), pixels.data(), row_bytes)) {
            return nullptr;
        }
        return std::make_unique<Frame>(std::move(pixels), bitmap);
    }

    Frame(PageBuffer pixels, const SkBitmap& bitmap) : Pixels(std::move(pixels)), Bitmap(bitmap), Canvas(Bitmap) {
        Bitmap.lockPixels();
    }

    PageBuffer Pixels;  // First, so that it outlives the bitmap and the canvas that draw into it.
    SkBitmap Bitmap;
    SkCanvas Canvas;
};

namespace {

CCompositor gCompositor;

const StateReset kReset([] { Reconstruct(gCompositor); });

}  // namespace

CCompositor& CCompositor::GetInstance() {
    return gCompositor;
}

CCompositor::CCompositor() = default;

CCompositor::~CCompositor() = default;

bool CCompositor::SetRoot(CViewNode* root) {
    root_ = nullptr;
    screen_rect_ = {};
    dirty_.Clear();
    blur_in_use_ = false;
    frame_.reset();
    if (!root) {
        return true;
    }
    frame_ = Frame::Allocate(root->GetWidth(), root->GetHeight());
    if (!frame_) {
        return false;
    }
    root_ = root;
    screen_rect_ = root->GetBounds();
    RequestRender();
    InvalidateScreen();
    return true;
}

void CCompositor::AddDirtyRect(const UI_RECT& rect) {
    dirty_.Add(rect, screen_rect_);
}

void CCompositor::DrawFrame() {
    if (std::exchange(render_pending_, false) && root_) {
        root_->Render();
    }
    if (root_ && !dirty_.GetRects().empty()) {
        const bool traced = !traced_subject_.empty();
        if (traced) {
            Trace("%a: first frame laid out", traced_subject_);
        }
        Composite(traced);
        if (traced) {
            Trace("%a: first frame shown", std::exchange(traced_subject_, {}));
        }
    }
}

void CCompositor::Composite(bool traced) {
    // A blur takes the whole screen, and so does the frame in which it goes away.
    const bool was_blurred = std::exchange(blurred_, blur_in_use_ && CTreePainter::ShowsBlur(*root_));
    if (blurred_ || was_blurred) {
        InvalidateScreen();
    }
    const CDirtyRegion region = std::exchange(dirty_, {});
    CTreePainter painter(frame_->Canvas, &frame_->Bitmap);
    for (const UI_RECT& rect : region.GetRects()) {
        if (!rect.IsEmpty()) {
            painter.PaintArea(*root_, rect);
        }
    }
    if (traced) {
        Trace("%a: first frame painted", traced_subject_);
    }
    CScreenBuffer::GetInstance().BlitRects(region.GetRects(), frame_->Bitmap.getPixels());
}

ByteSpan CCompositor::GetScreenPixels() const {
    return frame_ ? ContentBytes(PixelsOf(frame_->Bitmap)) : ByteSpan{};
}
