#include "ui/render/tree_painter.h"

#include <SkCanvas.h>
#include <SkColorFilter.h>
#include <SkPaint.h>

#include "ui/render/box_blur.h"
#include "ui/render/offscreen_canvas.h"
#include "ui/render/pool_bitmap.h"
#include "ui/render/skia_geometry.h"
#include "ui/view_node.h"

namespace {

constexpr int kFarAway = 1 << 20;
constexpr UI_RECT kEverywhere{-kFarAway, -kFarAway, kFarAway, kFarAway};

}  // namespace

void CTreePainter::PaintArea(CViewNode& root, const UI_RECT& area) {
    const SkAutoCanvasRestore restore(&target_, true);
    target_.clipRect(ToSkRect(area));
    cover_ = FindCover(root, area);
    last_fill_.reset();
    if (!cover_) {
        target_.clear(SK_ColorBLACK);
    }
    Paint(root, area);
}

bool CTreePainter::ShowsBlur(const CViewNode& node) {
    if (!node.visible_) {
        return false;
    }
    for (const CViewNode* child : node.Children()) {
        if (ShowsBlur(*child)) {
            return true;
        }
    }
    return node.blur_behind_;
}

// A node without a place on the screen hides its whole subtree.
bool CTreePainter::IsShown(const CViewNode& node, const UI_RECT& area) {
    return node.visible_ && node.alpha_ != 0 && (!node.clip_children_ || node.GetBounds().Overlaps(area)) &&
           node.IsOnScreen();
}

bool CTreePainter::IsOpaque(const CViewNode& node) {
    const bool opaque_image =
        node.draw_background_image_ && node.background_image_ && node.background_image_->isOpaque();
    const bool opaque_background = SkColorGetA(node.background_color_) == SK_AlphaOPAQUE;
    return node.draws_content_ && !node.color_matrix_ && (opaque_background || (opaque_image && node.scale_ == 1));
}

const CViewNode* CTreePainter::FindCover(const CViewNode& node, const UI_RECT& area) {
    const bool spans_area = node.GetBounds().Contains(area);
    if ((node.clip_children_ && !spans_area) || !IsShown(node, area) || node.alpha_ != SK_AlphaOPAQUE ||
        node.rotation_ != 0 || node.cache_as_bitmap_) {
        return nullptr;
    }
    for (const CViewNode* child = node.GetLastChild(); child; child = child->GetPreviousSibling()) {
        if (const CViewNode* cover = FindCover(*child, area)) {
            return cover;
        }
    }
    return spans_area && IsOpaque(node) ? &node : nullptr;
}

void CTreePainter::Paint(CViewNode& node, const UI_RECT& area) {
    if (&node == cover_) {
        cover_ = nullptr;
    }
    if ((cover_ && !cover_->IsDescendantOf(&node)) || !IsShown(node, area)) {
        return;
    }
    if (node.blur_behind_ && screen_ && !cover_) {
        BoxBlur(PixelsOf(*screen_), screen_->width(), screen_->height());
        last_fill_.reset();
    }

    const UI_RECT bounds = node.GetBounds();
    const bool clips = node.clip_children_ && !bounds.Contains(area);
    const SkAutoCanvasRestore restore(&target_, clips || node.rotation_ != 0);
    UI_RECT inner_area = area;
    if (clips) {
        target_.clipRect(ToSkRect(bounds));
        inner_area = area.Intersection(bounds);
    }
    if (node.rotation_ != 0) {
        const SkPoint pivot = ToSkPoint({bounds.Left + node.pivot_.X, bounds.Top + node.pivot_.Y});
        SkMatrix rotation;
        rotation.setRotate(static_cast<float>(node.rotation_), pivot.x(), pivot.y());
        target_.concat(rotation);
        inner_area = kEverywhere;
    }

    const UINT8 alpha = node.GetEffectiveAlpha(alpha_root_);
    if (node.cache_as_bitmap_) {
        PaintSnapshot(node, alpha);
    } else {
        PaintNodeAndChildren(node, inner_area, alpha);
    }
}

void CTreePainter::PaintNodeAndChildren(CViewNode& node, const UI_RECT& area, UINT8 alpha) {
    if (!cover_ && node.GetBounds().Overlaps(area)) {
        PaintCanvas(node, area, alpha);
    }
    for (CViewNode* child : node.Children()) {
        Paint(*child, area);
    }
}

void CTreePainter::PaintSnapshot(CViewNode& node, UINT8 alpha) {
    const UI_RECT bounds = node.GetBounds();
    if (!node.snapshot_) {
        auto snapshot = std::make_unique<COffscreenCanvas>(bounds.Width(), bounds.Height());
        SkCanvas& canvas = snapshot->Skia();
        const SkPoint corner = ToSkPoint(node.absolute_);
        canvas.translate(-corner.x(), -corner.y());
        CTreePainter painter(canvas, nullptr);
        painter.alpha_root_ = &node;
        painter.PaintNodeAndChildren(node, bounds, SK_AlphaOPAQUE);
        snapshot->End();
        node.snapshot_ = std::move(snapshot);
    }
    last_fill_.reset();
    SkPaint paint;
    paint.setAlpha(alpha);
    node.snapshot_->PaintOnto(target_, node.absolute_, paint);
}

void CTreePainter::PaintCanvas(CViewNode& node, const UI_RECT& area, UINT8 alpha) {
    if (node.draw_deferred_) {
        node.DrawContent();
    }
    if (!node.canvas_) {
        return;
    }
    const UI_RECT content = node.canvas_->GetContentArea().Moved(node.absolute_.X, node.absolute_.Y);
    if (!content.Overlaps(area)) {
        return;
    }
    SkPaint paint;
    paint.setAlpha(alpha);
    if (node.color_matrix_) {
        paint.setColorFilter(SkColorFilter::MakeMatrixFilterRowMajor255(node.color_matrix_->data()));
    }
    const bool rotated = !target_.getTotalMatrix().isScaleTranslate();
    if (rotated) {
        paint.setAntiAlias(true);
        paint.setFilterQuality(kLow_SkFilterQuality);
    }
    const bool has_empty_margin = content != node.GetBounds() && !rotated;
    const SkAutoCanvasRestore restore(&target_, has_empty_margin);
    if (has_empty_margin) {
        target_.clipRect(ToSkRect(content));
    }
    if (!RepeatsLastFill(node, content, alpha)) {
        node.canvas_->PaintOnto(target_, node.absolute_, paint);
    }
}

// A panel often lies on a group of its own size and colour: painting the same opaque colour over the same pixels again
// changes none of them, and a full screen of them is worth leaving out.
bool CTreePainter::RepeatsLastFill(const CViewNode& node, const UI_RECT& content, UINT8 alpha) {
    const std::optional<FILL> last = std::exchange(last_fill_, std::nullopt);
    const std::optional<UINT32> color = node.canvas_->GetFlatColor();
    SkIRect clip;
    if (!color || SkColorGetA(*color) != SK_AlphaOPAQUE || alpha != SK_AlphaOPAQUE || node.color_matrix_ ||
        !target_.getTotalMatrix().isIdentity() || !target_.isClipRect() || !target_.getClipDeviceBounds(&clip)) {
        return false;
    }
    const UI_RECT painted = content.Intersection({clip.left(), clip.top(), clip.right(), clip.bottom()});
    if (painted.IsEmpty()) {
        last_fill_ = last;
        return true;
    }
    last_fill_ = FILL{painted, *color};
    return last && last->Color == *color && last->Area.Contains(painted);
}
