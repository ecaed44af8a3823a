#include "ui/containers/sliding_panel_container.h"

#include "ui/containers/linear_layout.h"
#include "ui/input/input_manager.h"

namespace {

constexpr UINT32 kSlideMs = 700;
constexpr int kCornerSize = 20;

}  // namespace

CSlidingPanelContainer::CSlidingPanelContainer(CViewNode* parent)
    : CControl(parent),
      panel_node_(CViewNode::Create(content_node_)),
      slide_(
          GetNode(), kSlideMs, EaseInCubic, [this](double progress) { OnSlideStep(progress); },
          [this] { OnSlideEnd(); }) {
    panel_node_->SetVisible(false);
    panel_node_->SetLayout<CLinearLayout>();
}

void CSlidingPanelContainer::ApplyAttributes(UI_ATTRIBUTE_LIST attributes) {
    CControl::ApplyAttributes(attributes);
    if (const std::optional<UI_AXIS> axis = GetStripAxis()) {
        ApplyLayoutStrip(*panel_node_->GetLayout(), *axis);
    }
    if (const std::optional<IMAGE_REF> image = GetStateImage(VISUAL_NORMAL)) {
        panel_node_->SetBackgroundImageById(*image);
        panel_node_->SetDrawBackgroundImage(true);
    }
    panel_node_->Relayout();
}

void CSlidingPanelContainer::OnWidthChanged() {
    CControl::OnWidthChanged();
    panel_node_->SetWidth(content_node_->GetWidth());
}

void CSlidingPanelContainer::OnHeightChanged() {
    CControl::OnHeightChanged();
    panel_node_->SetHeight(content_node_->GetHeight());
}

void CSlidingPanelContainer::OnPointerOver(const UI_POINTER_EVENT& event) {
    if (!slide_.IsRunning() && !shown_ && event.X >= GetNode()->GetWidth() - kCornerSize && event.Y <= kCornerSize) {
        home_ = home_.value_or(GetNode()->GetPosition());
        StartSlide(true);
    }
}

void CSlidingPanelContainer::OnPointerLeave(const UI_POINTER_EVENT&) {
    const int pointer_x = CInputManager::GetInstance().GetPointerPosition().X;
    if (!slide_.IsRunning() && shown_ && pointer_x < GetNode()->GetAbsoluteX()) {
        StartSlide(false);
    }
}

void CSlidingPanelContainer::StartSlide(bool show) {
    shown_ = show;
    slide_.Start();
    for (CViewNode* child : panel_node_->Children()) {
        CFocusManager::GetInstance().SetNodeEnabled(child, show);
    }
}

void CSlidingPanelContainer::OnSlideStep(double progress) {
    const UI_POINT outside{home_->X + GetNode()->GetWidth(), home_->Y};
    GetNode()->SetPosition(shown_ ? Interpolate(outside, *home_, progress) : Interpolate(*home_, outside, progress));
    SetPanelVisible(true);
}

void CSlidingPanelContainer::OnSlideEnd() {
    SetPanelVisible(shown_);
    GetNode()->SetPosition(*home_);
}

void CSlidingPanelContainer::SetPanelVisible(bool visible) {
    GetNode()->SetVisible(visible);
    panel_node_->SetVisible(visible);
}

bool CSlidingPanelContainer::OnKey(SETUP_ACTION action) {
    const CViewNode* focused = GetNode()->GetFocusedChild();
    if (focused && action == SETUP_ACTION_UP) {
        return MoveFocusTo(CViewNode::FindPreviousFocusable(focused->GetPreviousSibling()));
    }
    return focused && action == SETUP_ACTION_DOWN &&
           MoveFocusTo(CViewNode::FindNextFocusable(focused->GetNextSibling()));
}

void CSlidingPanelContainer::OnMessage(UI_MESSAGE message) {
    if (message == UI_MSG_UP || message == UI_MSG_DOWN) {
        OnKey(*KeyOfMessage(message));
    } else if (message == UI_MSG_FOCUS_GAINED) {
        RecordFocusedChild(false);
    } else {
        GetNode()->SendMessageToAncestors(message);
    }
}
