#include "ui/render/compositor.h"

#include <SkCanvas.h>

#include "platform/state_reset.h"
#include "platform/status_code.h"
#include "ui/render/pool_bitmap.h"
#include "ui/render/screen_buffer.h"
#include "ui/render/tree_painter.h"
#include "ui/view_node.h"

struct CCompositor::Frame {
    explicit Frame(const SkBitmap& bitmap) : Bitmap(bitmap), Canvas(bitmap) { Bitmap.lockPixels(); }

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
    SkBitmap bitmap;
    if (!AllocateBitmap(bitmap, root->GetWidth(), root->GetHeight())) {
        return false;
    }
    frame_ = std::make_unique<Frame>(bitmap);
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
