#include "ui/controls/image_control.h"

CImageControl::CImageControl(CViewNode* parent)
    : CStatefulControl(parent),
      image_node_(CViewNode::Create(content_node_)),
      overlay_node_(CViewNode::Create(content_node_)) {}

void CImageControl::ApplyPictureBackground() {
    if (background_colors_[VISUAL_NORMAL] != 0) {
        image_node_->SetBackgroundColor(background_colors_[VISUAL_NORMAL]);
    }
}

void CImageControl::OnWidthChanged() {
    CControl::OnWidthChanged();
    image_node_->SetWidth(content_node_->GetWidth());
    overlay_node_->SetWidth(content_node_->GetWidth());
}

void CImageControl::OnHeightChanged() {
    CControl::OnHeightChanged();
    image_node_->SetHeight(content_node_->GetHeight());
    overlay_node_->SetHeight(content_node_->GetHeight());
}
