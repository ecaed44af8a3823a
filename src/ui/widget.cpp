#include "ui/widget.h"

#include <SkBlurMaskFilter.h>
#include <SkCanvas.h>
#include <SkPaint.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "platform/state_reset.h"
#include "ui/render/skia_geometry.h"

namespace {

// The shadow's blur ends this far short of the node's edge.
constexpr int kShadowClearance = 2;

// Everything that a box's pixels depend on.
struct BOX_LOOK {
    COffscreenCanvas::FRESH_START Start;
    int Width;
    int Height;
    UINT32 FillColor;
    UINT32 BorderColor;
    UINT32 ShadowColor;
    int CornerRadius;
    int Inset;
    bool DrawShadow;
    bool DrawFill;
    bool DrawBorder;
    bool operator==(const BOX_LOOK&) const = default;
};

// The anti-aliased outlines of a box, and its shadow, cost far more to draw than to copy, and the same few looks come
// back whenever the focus or the pointer moves, or a page of alike rows is shown. A look is kept from the second time
// it is drawn, so that boxes drawn once cost no memory.
class BoxPictures {
public:
    bool CopyTo(const BOX_LOOK& look, COffscreenCanvas& canvas) {
        const auto kept = std::ranges::find(pictures_, look, &PICTURE::Look);
        if (kept == pictures_.end() || !canvas.CopyPixelsFrom(kept->Pixels)) {
            return false;
        }
        kept->LastUse = ++uses_;
        return true;
    }

    void Note(const BOX_LOOK& look, std::span<const UINT32> pixels) {
        if (pixels.empty() || pixels.size() > kMostPixels ||
            std::ranges::find(pictures_, look, &PICTURE::Look) != pictures_.end()) {
            return;
        }
        const auto seen = std::ranges::find(seen_, look);
        if (seen == seen_.end()) {
            seen_[next_seen_] = look;
            next_seen_ = (next_seen_ + 1) % seen_.size();
            return;
        }
        *seen = {};
        if (pictures_.size() < kMostPictures) {
            pictures_.push_back({look, {}, 0});
        }
        PICTURE& place = *std::ranges::min_element(pictures_, {}, &PICTURE::LastUse);
        place.Look = look;
        place.Pixels.assign(pixels.begin(), pixels.end());
        place.LastUse = ++uses_;
    }

private:
    static constexpr size_t kMostPictures = 8;
    static constexpr size_t kMostPixels = 16384;

    struct PICTURE {
        BOX_LOOK Look;
        std::vector<UINT32> Pixels;
        UINT64 LastUse;
    };

    std::vector<PICTURE> pictures_;
    std::array<std::optional<BOX_LOOK>, 16> seen_;
    size_t next_seen_ = 0;
    UINT64 uses_ = 0;
};

BoxPictures gBoxPictures;

const StateReset kReset([] { Reconstruct(gBoxPictures); });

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

CWidget::CWidget(CViewNode* parent) : CElement(parent), content_node_(CViewNode::Create(GetNode())) {
    content_node_->SetClipChildren(true);
    content_node_->SetPosition({padding_x_, padding_y_});
    GetNode()->SetDrawsContent(true);
}

CWidget::Trackers& CWidget::GetTrackers() {
    if (!trackers_) {
        trackers_ = std::make_unique<Trackers>(GetNode());
    }
    return *trackers_;
}

void CWidget::SetPadding(int x, int y) {
    padding_x_ = x;
    padding_y_ = y;
    content_node_->SetPosition({x, y});
}

void CWidget::Draw(COffscreenCanvas& canvas) {
    const std::optional<COffscreenCanvas::FRESH_START> start = canvas.GetFreshStart();
    if (!start) {
        DrawBox(canvas);
        return;
    }
    const CViewNode& node = *GetNode();
    const BOX_LOOK look{.Start = *start,
                        .Width = canvas.Width(),
                        .Height = canvas.Height(),
                        .FillColor = fill_color_,
                        .BorderColor = border_color_,
                        .ShadowColor = shadow_color_,
                        .CornerRadius = corner_radius_,
                        .Inset = inset_,
                        .DrawShadow = node.GetDrawShadow(),
                        .DrawFill = node.GetDrawFill(),
                        .DrawBorder = node.GetDrawBorder()};
    if (!gBoxPictures.CopyTo(look, canvas)) {
        DrawBox(canvas);
        gBoxPictures.Note(look, canvas.GetDrawnPixels());
    }
}

void CWidget::DrawBox(COffscreenCanvas& canvas) {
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
        GetTrackers().Drag.Begin();
    } else if (resize_on_press_) {
        GetTrackers().Resize.Begin();
    } else if (fling_on_press_) {
        GetTrackers().Kinetic.Begin();
    } else {
        CElement::OnPointerDown(event);
    }
}

void CWidget::OnPointerUp(const UI_POINTER_EVENT& event) {
    if (drag_on_press_) {
        GetTrackers().Drag.End();
        CElement::OnPointerUp(event);
    } else if (resize_on_press_) {
        GetTrackers().Resize.End();
    } else if (fling_on_press_) {
        GetTrackers().Kinetic.End();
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
    if (trackers_) {
        trackers_->Drag.Cancel();
        trackers_->Resize.Cancel();
        trackers_->Kinetic.Cancel();
    }
}
