#include "ui/controls/image_button.h"

#include "ui/controls/look.h"
#include "ui/image_ids.h"

namespace {

// The part that each state's picture plays here.
constexpr VISUAL_STATE kPlain = VISUAL_NORMAL;
constexpr VISUAL_STATE kRing = VISUAL_FOCUSED;
constexpr VISUAL_STATE kSelected = VISUAL_HOVER;
constexpr VISUAL_STATE kSelectedHover = VISUAL_HOVER_FOCUSED;

}  // namespace

void CImageButton::ApplyAttributes(UI_ATTRIBUTE_LIST attributes) {
    CControl::ApplyAttributes(attributes);
    ApplyPictureBackground();
    if (!PictureOf(kPlain)) {
        image_refs_[kPlain] = {image::kCheckBox};
        image_refs_[kRing] = {image::kCheckBoxRing};
        image_refs_[kSelected] = {image::kCheckBoxSelected};
        image_refs_[kSelectedHover] = {image::kCheckBoxSelectedHover};
    }
    UpdateVisualState();
}

void CImageButton::SetSelected(bool selected) {
    selected_ = selected;
    UpdateVisualState();
}

void CImageButton::FireAction() {
    ReportIfActionable(CONTROL_ACTION_ACTIVATE);
    UpdateVisualState();
}

std::optional<IMAGE_REF> CImageButton::PictureOf(VISUAL_STATE role) const {
    const IMAGE_REF picture{image_refs_[role].Id, image_refs_[kPlain].Package};
    return picture.Id != 0 ? std::optional(picture) : std::nullopt;
}

void CImageButton::UpdateVisualState() {
    const VISUAL_STATE state = GetLatchedVisualState();
    VISUAL_STATE role = selected_ ? kSelected : kPlain;
    if (state == VISUAL_HOVER || state == VISUAL_HOVER_FOCUSED) {
        if (!PictureOf(kSelected)) {
            return;
        }
        role = selected_ ? kSelectedHover : kRing;
    } else if (state == VISUAL_FOCUSED && !selected_) {
        role = kRing;
    }
    if (const auto picture = PictureOf(role)) {
        ShowImage(image_node_, picture);
    }
    ShowImage(overlay_node_, state == VISUAL_FOCUSED && selected_ ? PictureOf(kRing) : std::nullopt);
    image_node_->SetAlpha(state == VISUAL_DISABLED ? kDisabledAlpha : kOpaque);
}

void CImageButton::OnClick(const UI_POINTER_EVENT&) {
    if (IsOperable()) {
        FireAction();
    }
}
