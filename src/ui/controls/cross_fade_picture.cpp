#include "ui/controls/cross_fade_picture.h"

#include "ui/controls/look.h"

namespace {

constexpr UINT32 kTransitionMs = 400;

}  // namespace

CCrossFadePicture::CCrossFadePicture(CViewNode* parent)
    : CImageControl(parent),
      animator_(
          GetNode(), kTransitionMs, EaseLinear, [this](double progress) { OnStep(progress); }, [this] { OnEnd(); }) {}

void CCrossFadePicture::ApplyAttributes(UI_ATTRIBUTE_LIST attributes) {
    CControl::ApplyAttributes(attributes);
    SetImageId(image_refs_[VISUAL_NORMAL].Id);
    SetOutgoingImageId(image_refs_[VISUAL_NORMAL].Id);
}

void CCrossFadePicture::SetImageId(UINT16 id) {
    image_refs_[VISUAL_NORMAL].Id = id;
    UpdateVisualState();
}

void CCrossFadePicture::SetOutgoingImageId(UINT16 id) {
    if (id != 0) {
        overlay_node_->SetBackgroundImageById({id, image_refs_[VISUAL_NORMAL].Package});
    }
}

void CCrossFadePicture::UpdateVisualState() {
    if (image_refs_[VISUAL_NORMAL].Id != 0) {
        ShowImage(image_node_, image_refs_[VISUAL_NORMAL]);
    }
}

void CCrossFadePicture::StartTransition() {
    OnEnd();
    overlay_node_->SetDrawBackgroundImage(mode_ == TRANSITION_SLIDE_AND_FADE);
    OnStep(0);
    animator_.Start();
}

void CCrossFadePicture::OnStep(double progress) {
    const int width = content_node_->GetWidth();
    if (mode_ == TRANSITION_SLIDE_AND_FADE) {
        image_node_->SetPosition(Interpolate({width, 0}, {0, 0}, progress));
        overlay_node_->SetAlpha(static_cast<UINT8>(kOpaque - static_cast<int>(kOpaque * progress)));
    } else {
        image_node_->SetWidth(static_cast<int>(width * progress));
    }
}

void CCrossFadePicture::OnEnd() {
    overlay_node_->SetDrawBackgroundImage(false);
    image_node_->SetX(0);
    image_node_->SetWidth(content_node_->GetWidth());
}

void CCrossFadePicture::OnClick(const UI_POINTER_EVENT&) {
    if (IsOperable() && HasOwner()) {
        Report(CONTROL_ACTION_ACTIVATE);
    }
}
