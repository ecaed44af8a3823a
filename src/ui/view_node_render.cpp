// A node's appearance: what must be drawn again, and which part of the screen that touches.

#include <cmath>
#include <numbers>

#include "ui/element.h"
#include "ui/image_cache.h"
#include "ui/render/compositor.h"
#include "ui/view_node.h"

// Asks for the node's own content to be drawn again; setters that only change how finished pixels
// are placed or blended invalidate an area instead.
void CViewNode::MarkDirty() {
    NotifyChanged();
    CCompositor::GetInstance().RequestRender();
}

void CViewNode::NotifyChanged() {
    NotifyListeners(UI_EVENT_CHANGED);
    dirty_ = true;
}

// One step per ancestor, each rounding down, so that deep trees fade as they always have.
UINT8 CViewNode::GetEffectiveAlpha(const CViewNode* above) const {
    // Starts with the node's own alpha and stops short of the node given as above; null means up
    // to the root. Alpha 128 under two ancestors of 128 gives 128 * 128 / 255 = 64, then 64 * 128
    // / 255 = 32.
    unsigned alpha = alpha_;
    for (const CViewNode* ancestor = parent_; ancestor && ancestor != above; ancestor = ancestor->parent_) {
        alpha = alpha * ancestor->alpha_ / 255;
    }
    return static_cast<UINT8>(alpha);
}

void CViewNode::InvalidateSnapshot() {
    snapshot_.reset();
}

void CViewNode::InvalidateAncestorSnapshots(CViewNode* node) {
    for (; node; node = node->parent_) {
        node->InvalidateSnapshot();
    }
}

bool CViewNode::FreeCanvasIfOffscreen() {
    if (visible_ && !IsOffScreen()) {
        return false;
    }
    FreeCanvases();
    return true;
}

std::span<UINT32> CViewNode::GetPixels() {
    draws_content_ = true;
    if (!canvas_) {
        canvas_ = std::make_unique<COffscreenCanvas>(width_, height_);
    }
    // Otherwise the next FreeCanvases would return at once and leave this canvas allocated.
    canvases_freed_ = false;
    return canvas_->GetPixels();
}

void CViewNode::Invalidate() {
    InvalidateArea(WithRotation(GetBounds().Grown(GetActiveDirtyOutset())));
}

// Without rotations on the way up, InvalidateArea keeps only what the clipping ancestors and the screen let through.
// Once the subtree's area covers that, nothing else in it can add to what is repainted: the rows of a long list
// below the screen are not visited at every change of its size.
void CViewNode::InvalidateSubtree() {
    // InvalidateArea passes over such a node, so its area need not be found.
    if (!visible_ || removed_) {
        return;
    }
    const CCompositor& compositor = CCompositor::GetInstance();
    std::optional<UI_RECT> limit = compositor.GetScreenRect();
    bool snapshot_above = false;
    for (const CViewNode* node = this; node && limit; node = node->parent_) {
        if (node->rotation_ != 0) {
            // GetBounds knows nothing of rotation, so past a rotated node the limit cannot be
            // compared with it; the full subtree is measured instead.
            limit = std::nullopt;
        } else if (node != this) {
            snapshot_above |= node->snapshot_ != nullptr;
            if (node->clip_children_) {
                limit = limit->Intersection(node->GetBounds());
            }
        }
    }
    if (!limit) {
        InvalidateArea(GetSubtreeArea());
        return;
    }
    // A widget that is being made changes its size and place many times, inside an area that its page already marked.
    // What lies there is repainted anyway; only a snapshot above would still have to be dropped.
    if (!snapshot_above && compositor.IsRepainted(*limit)) {
        return;
    }
    // The lambda gets itself as a parameter because it cannot name itself for the recursion. It
    // stops visiting children as soon as the area covers the limit.
    const auto area_within = [&limit](const auto& self, const CViewNode& node) -> UI_RECT {
        if (node.rotation_ != 0) {
            return node.GetSubtreeArea();
        }
        UI_RECT area = node.GetBounds().Grown(node.GetActiveDirtyOutset());
        if (!node.clip_children_) {
            for (const CViewNode* child : node.Children()) {
                if (area.Contains(*limit)) {
                    break;
                }
                if (child->visible_) {
                    area = area.Union(self(self, *child));
                }
            }
        }
        return area;
    };
    InvalidateArea(area_within(area_within, *this));
}

// Takes an area as the parent sees it to the screen, through the ancestors' rotations and clips.
void CViewNode::InvalidateArea(UI_RECT area) {
    if (!visible_ || removed_) {
        return;
    }
    // An area that becomes empty ends the walk: behind a hidden or fully clipping ancestor nothing
    // visible changes, so the snapshots further up stay valid.
    for (CViewNode* ancestor = parent_; ancestor && !area.IsEmpty(); ancestor = ancestor->parent_) {
        ancestor->snapshot_.reset();
        area = ancestor->visible_ ? ancestor->WithRotation(area) : UI_RECT{};
        if (ancestor->clip_children_) {
            area = area.Intersection(ancestor->GetBounds());
        }
    }
    CCompositor::GetInstance().AddDirtyRect(area);
}

// Returns the original area united with the box around its turned corners. With the pivot at 0,0
// and 90 degrees, an area from 10,0 to 20,5 has its corners at x -5 to 0 and y 10 to 20; with one
// pixel added for rounding, the union runs from -6,0 to 20,21.
UI_RECT CViewNode::WithRotation(const UI_RECT& area) const {
    if (rotation_ == 0 || area.IsEmpty()) {
        return area;
    }
    const double angle = rotation_ * std::numbers::pi / 180;
    const double sine = std::sin(angle);
    const double cosine = std::cos(angle);
    const UI_POINT pivot{absolute_.X + pivot_.X, absolute_.Y + pivot_.Y};
    UI_RECT covered = area;
    for (const int dx : {area.Left - pivot.X, area.Right - pivot.X}) {
        for (const int dy : {area.Top - pivot.Y, area.Bottom - pivot.Y}) {
            const int x = pivot.X + static_cast<int>(std::lround(dx * cosine - dy * sine));
            const int y = pivot.Y + static_cast<int>(std::lround(dx * sine + dy * cosine));
            covered = covered.Union(UI_RECT{x, y, x, y}.Grown(1));
        }
    }
    return covered;
}

UI_RECT CViewNode::GetSubtreeArea() const {
    UI_RECT area = GetBounds().Grown(GetActiveDirtyOutset());
    if (!clip_children_) {
        for (const CViewNode* child : Children()) {
            if (child->visible_) {
                area = area.Union(child->GetSubtreeArea());
            }
        }
    }
    // Rotated last, so that the children turn with the node on top of their own rotations.
    return WithRotation(area);
}

bool CViewNode::IsOnScreen() const {
    return GetBounds().Overlaps(CCompositor::GetInstance().GetScreenRect());
}

bool CViewNode::IsOffScreen() const {
    const UI_RECT bounds = GetBounds();
    const UI_RECT& screen = CCompositor::GetInstance().GetScreenRect();
    // Bounds that only touch an edge are not off screen: with Right at 0 a visible node keeps its
    // canvas, at -1 it loses it.
    return bounds.Right < 0 || bounds.Bottom < 0 || bounds.Left > screen.Right || bounds.Top > screen.Bottom;
}

void CViewNode::Render() {
    if (FreeCanvasIfOffscreen()) {
        return;
    }
    canvases_freed_ = false;
    if (dirty_ && draws_content_) {
        RenderContent();
    }
    for (CViewNode* child : Children()) {
        child->Render();
    }
}

void CViewNode::RenderContent() {
    // Cleared before drawing, so that a change made during Draw leaves the node dirty for the next
    // Render.
    dirty_ = false;
    InvalidateAncestorSnapshots(this);
    if (!canvas_) {
        // Much of what is built lies under another page or outside its viewport, and may never be seen.
        draw_deferred_ = true;
        Invalidate();
        return;
    }
    // The old extent counts too, or the remains of larger content would stay on the screen:
    // content 100 wide that is redrawn 60 wide still marks 100. Moved turns canvas coordinates
    // into screen ones before the rotation.
    const UI_RECT before = canvas_->GetContentArea();
    DrawContent();
    InvalidateArea(WithRotation(before.Union(canvas_->GetContentArea()).Moved(absolute_.X, absolute_.Y)));
}

void CViewNode::DrawContent() {
    draw_deferred_ = false;
    if (!canvas_) {
        canvas_ = std::make_unique<COffscreenCanvas>(width_, height_);
    }
    canvas_->Begin(background_color_, draw_background_image_ ? background_image_ : nullptr, scale_, keep_contents_,
                   opaque_);
    if (element_) {
        element_->Draw(*canvas_);
    }
    canvas_->End();
}

void CViewNode::FreeCanvases() {
    // A repeated call stops here, so a subtree that stays hidden is not walked at every Render.
    // Render and GetPixels clear the flag again.
    if (std::exchange(canvases_freed_, true)) {
        return;
    }
    canvas_.reset();
    snapshot_.reset();
    dirty_ = true;
    for (CViewNode* child : Children()) {
        child->FreeCanvases();
    }
}

// Marks the subtree before and after the change, since the old place must be repainted as well as
// the new one. This works only if property refers to a member of this node, on which the measured
// area can depend.
template <typename Property>
void CViewNode::ChangeAppearance(Property& property, Property value) {
    if (property != value) {
        InvalidateSubtree();
        property = value;
        InvalidateSubtree();
    }
}

void CViewNode::SetRotation(int degrees) {
    ChangeAppearance(rotation_, degrees);
}

void CViewNode::SetPivotX(int x) {
    ChangeAppearance(pivot_.X, x);
}

void CViewNode::SetPivotY(int y) {
    ChangeAppearance(pivot_.Y, y);
}

void CViewNode::SetDirtyOutset(int outset) {
    ChangeAppearance(dirty_outset_, outset);
}

void CViewNode::SetUseDirtyOutset(bool on) {
    ChangeAppearance(use_dirty_outset_, on);
}

void CViewNode::SetUserValue(float value) {
    user_value_ = value;
    Invalidate();
}

void CViewNode::SetAlpha(UINT8 alpha) {
    // Alpha leaves the area as it is, so one call after the change is enough.
    if (std::exchange(alpha_, alpha) != alpha) {
        InvalidateSubtree();
    }
}

void CViewNode::SetColor(UINT32 color) {
    // The first call turns drawing on even when the color equals the current one.
    if (color != color_ || !draws_content_) {
        color_ = color;
        draws_content_ = true;
        MarkDirty();
    }
}

void CViewNode::SetBackgroundColor(UINT32 color) {
    if (color != background_color_ || !draws_content_) {
        background_color_ = color;
        draws_content_ = true;
        MarkDirty();
    }
}

// Switching a flag on makes the node draw content; switching it off redraws but does not take
// draws_content_ back.
void CViewNode::SetDrawFlag(bool& flag, bool on) {
    if (flag != on || (on && !draws_content_)) {
        flag = on;
        draws_content_ = draws_content_ || on;
        MarkDirty();
    }
}

void CViewNode::SetClipChildren(bool on) {
    ChangeAppearance(clip_children_, on);
}

// The scale is handed to the canvas when drawing begins, so a change needs new content, not just a
// repaint.
void CViewNode::SetScale(float scale) {
    if (std::exchange(scale_, scale) != scale) {
        MarkDirty();
    }
}

void CViewNode::SetCacheAsBitmap(bool on) {
    cache_as_bitmap_ = on;
    // InvalidateSubtree drops only the ancestors' snapshots, so the node's own has to go here.
    snapshot_.reset();
    InvalidateSubtree();
}

void CViewNode::SetBlurBehind(bool on) {
    blur_behind_ = on;
    CCompositor::GetInstance().ExpectBlur();
    CCompositor::GetInstance().InvalidateScreen();
}

void CViewNode::SetColorMatrix(const std::optional<UI_COLOR_MATRIX>& matrix) {
    color_matrix_ = matrix ? std::make_unique<UI_COLOR_MATRIX>(*matrix) : nullptr;
    snapshot_.reset();
    Invalidate();
}

void CViewNode::SetBackgroundImage(const SkBitmap* image) {
    // Compared by address: new pixels behind the same pointer cause no redraw. The image shows
    // only while draw_background_image_ is set.
    if (std::exchange(background_image_, image) != image) {
        MarkDirty();
    }
}

void CViewNode::SetBackgroundImageById(const IMAGE_REF& image) {
    SetBackgroundImage(CImageCache::GetInstance().GetImage(image));
}

void CViewNode::SetBackgroundImageByName(std::string_view name) {
    SetBackgroundImage(CImageCache::GetInstance().GetImageByName(name));
}

void CViewNode::SetBackgroundImageFromMemory(ByteSpan pixels, const EFI_GUID& key) {
    // Assigned directly, so that the content is redrawn even if the cache returns the same
    // pointer. The node's current size is passed as the image's, so it has to be set before.
    background_image_ = CImageCache::GetInstance().GetImageFromPixels(pixels, width_, height_, key);
    MarkDirty();
}
