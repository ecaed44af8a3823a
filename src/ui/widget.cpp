#include "ui/widget.h"

#include <SkBlurMaskFilter.h>
#include <SkCanvas.h>
#include <SkPaint.h>

#include "ui/render/skia_geometry.h"

namespace {

// The shadow's blur ends this far short of the node's edge.
constexpr int kShadowClearance = 2;

// An auto-sized widget must not follow the content node back: with a margin between them the two would never settle.
void SizeContent(CViewNode& content, UI_AXIS axis, int padding) {
    CViewNode& widget = *content.GetParent();
    const auto set_auto_sizing = [&widget](bool both, bool width, bool height) {
        widget.SetAutoSize(both);
        widget.SetAutoWidth(width);
        widget.SetAutoHeight(height);
    };
    const bool both = widget.GetAutoSize();
    const bool width = widget.GetAutoWidth();
    const bool height = widget.GetAutoHeight();
    set_auto_sizing(false, false, false);
    content.SetLength(axis, widget.GetLength(axis) - 2 * padding);
    set_auto_sizing(both, width, height);
}

}  // namespace

CWidget::CWidget(CViewNode* parent)
    : CElement(parent),
      content_node_(CViewNode::Create(GetNode())),
      drag_tracker_(GetNode()),
      resize_tracker_(GetNode()),
      kinetic_scroller_(GetNode(), TRACK_BOTH) {
    content_node_->SetClipChildren(true);
    content_node_->SetPosition({padding_x_, padding_y_});
    GetNode()->SetDrawsContent(true);
}

void CWidget::SetPadding(int x, int y) {
    padding_x_ = x;
    padding_y_ = y;
    content_node_->SetPosition({x, y});
}

void CWidget::Draw(COffscreenCanvas& canvas) {
    const SkRect box = ToSkRect(UI_RECT{0, 0, canvas.Width(), canvas.Height()}.Grown(-inset_));
    const auto radius = static_cast<float>(std::max(corner_radius_, 0));
    const auto draw_box = [&](const SkRect& shape, UINT32 color, SkPaint paint) {
        if (SkColorGetA(color) != 0) {
            paint.setAntiAlias(true);
            paint.setColor(color);
            canvas.Skia().drawRoundRect(shape, radius, radius, paint);
        }
    };

    if (GetNode()->GetDrawShadow()) {
        SkPaint shadow;
        if (inset_ > kShadowClearance) {
            const float sigma = SkBlurMaskFilter::ConvertRadiusToSigma(static_cast<float>(inset_ - kShadowClearance));
            shadow.setMaskFilter(SkBlurMaskFilter::Make(kOuter_SkBlurStyle, sigma));
        }
        draw_box(box, shadow_color_, shadow);
    }
    if (GetNode()->GetDrawFill()) {
        draw_box(box, fill_color_, SkPaint());
    }
    // On the box's outermost pixels: astride its edge the line would be two faint ones, and lose half to the fill.
    if (GetNode()->GetDrawBorder()) {
        SkPaint outline;
        outline.setStyle(SkPaint::kStroke_Style);
        outline.setStrokeWidth(1);
        draw_box(box.makeInset(SK_ScalarHalf, SK_ScalarHalf), border_color_, outline);
    }
}

void CWidget::OnPointerDown(const UI_POINTER_EVENT& event) {
    if (drag_on_press_) {
        GetNode()->BringToFront();
        drag_tracker_.Begin();
    } else if (resize_on_press_) {
        resize_tracker_.Begin();
    } else if (fling_on_press_) {
        kinetic_scroller_.Begin();
    } else {
        CElement::OnPointerDown(event);
    }
}

void CWidget::OnPointerUp(const UI_POINTER_EVENT& event) {
    if (drag_on_press_) {
        drag_tracker_.End();
        CElement::OnPointerUp(event);
    } else if (resize_on_press_) {
        resize_tracker_.End();
    } else if (fling_on_press_) {
        kinetic_scroller_.End();
    } else {
        CElement::OnPointerUp(event);
    }
}

void CWidget::OnWidthChanged() {
    SizeContent(*content_node_, UI_AXIS_HORIZONTAL, padding_x_);
}

void CWidget::OnHeightChanged() {
    SizeContent(*content_node_, UI_AXIS_VERTICAL, padding_y_);
}

void CWidget::OnRemoved() {
    drag_tracker_.Cancel();
    resize_tracker_.Cancel();
    kinetic_scroller_.Cancel();
}
