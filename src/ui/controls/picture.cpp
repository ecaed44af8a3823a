/*
 * Chooses images by state: without a state image the base picture stays as it was, while the
 * overlay is emptied unless the control is hovered and enabled.
 */
#include "ui/controls/picture.h"

#include "ui/controls/look.h"

void CPicture::ApplyAttributes(UI_ATTRIBUTE_LIST attributes) {
    CControl::ApplyAttributes(attributes);
    ApplyPictureBackground();
    UpdateVisualState();
}

void CPicture::UpdateVisualState() {
    const bool disabled = state_ == CONTROL_STATE_DISABLED;
    if (const auto picture = GetStateImage(disabled ? VISUAL_DISABLED : VISUAL_NORMAL)) {
        ShowImage(image_node_, picture);
    }
    ShowImage(overlay_node_, hovered_ && !disabled ? GetStateImage(VISUAL_HOVER) : std::nullopt);
}
