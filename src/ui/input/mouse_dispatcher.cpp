#include "ui/input/mouse_dispatcher.h"

#include <cstdlib>

#include "platform/state_reset.h"
#include "ui/element.h"
#include "ui/input/focus_manager.h"

namespace {

// How far a release may lie from its press, on either axis, and still be a click.
constexpr int kClickDistance = 20;

CMouseDispatcher gDispatcher;

const StateReset kReset([] { gDispatcher = {}; });

UI_POINTER_EVENT EventFor(const CViewNode& node, UI_POINT point, CViewNode* hit) {
    return {point.X - node.GetAbsoluteX(), point.Y - node.GetAbsoluteY(), hit};
}

}  // namespace

CMouseDispatcher& CMouseDispatcher::GetInstance() {
    return gDispatcher;
}

CViewNode* CMouseDispatcher::HitTest(UI_POINT point) const {
    return root_ ? root_->HitTest(point.X, point.Y, true) : nullptr;
}

void CMouseDispatcher::OnPointerMove(UI_POINT point) {
    press_point_.reset();
    if (!root_) {
        return;
    }
    const RefPtr<CViewNode> hit = HitTest(point);
    if (CViewNode* left = hovered_; left && hit != left) {
        hovered_ = nullptr;
        left->OnPointerLeave(EventFor(*left, point, hit.get()));
    }
    if (CViewNode* pressed = pressed_) {
        pressed->OnDragMove(EventFor(*pressed, point, hit.get()));
    } else if (hit) {
        hovered_ = hit.get();
        hit->OnPointerOver(EventFor(*hit, point, hit.get()));
    }
}

void CMouseDispatcher::OnPrimaryDown(UI_POINT point) {
    if (CViewNode* hit = HitTest(point)) {
        pressed_ = hit;
        press_point_ = point;
        hit->OnPointerDown(EventFor(*hit, point, hit));
    }
}

void CMouseDispatcher::OnPrimaryUp(UI_POINT point) {
    const std::optional<UI_POINT> press = std::exchange(press_point_, std::nullopt);
    const RefPtr<CViewNode> pressed = std::exchange(pressed_, nullptr).Get();
    if (!pressed) {
        return;
    }
    const RefPtr<CViewNode> hit = HitTest(point);
    CFocusManager& focus = CFocusManager::GetInstance();
    const bool focus_elsewhere = focus.GetFocused() && pressed != focus.GetFocused();
    if (focus_elsewhere) {
        focus.GetFocused()->OnClickElsewhere(EventFor(hit ? *hit : *pressed, point, hit.get()));
    }
    pressed->OnPointerUp(EventFor(*pressed, point, hit.get()));
    if (!press || std::abs(point.X - press->X) > kClickDistance || std::abs(point.Y - press->Y) > kClickDistance) {
        return;
    }
    if (focus_elsewhere) {
        focus.SetFocus(pressed.get());
    }
    pressed->OnClick(EventFor(*pressed, point, hit.get()));
}

template <void (CViewNode::*Event)(const UI_POINTER_EVENT&)>
void CMouseDispatcher::PressOtherButton(UI_POINT point) {
    if (CViewNode* hit = HitTest(point)) {
        pressed_ = hit;
        (hit->*Event)(EventFor(*hit, point, hit));
    }
}

void CMouseDispatcher::OnSecondaryDown(UI_POINT point) {
    PressOtherButton<&CViewNode::OnSecondaryDown>(point);
}

void CMouseDispatcher::OnSecondaryUp(UI_POINT point) {
    PressOtherButton<&CViewNode::OnSecondaryUp>(point);
    pressed_ = nullptr;
}

void CMouseDispatcher::OnExtraButton1(UI_POINT point) {
    PressOtherButton<&CViewNode::OnExtraButton1>(point);
}

void CMouseDispatcher::OnExtraButton2(UI_POINT point) {
    PressOtherButton<&CViewNode::OnExtraButton2>(point);
}

void CMouseDispatcher::OnExtraButton3(UI_POINT point) {
    PressOtherButton<&CViewNode::OnExtraButton3>(point);
}

void CMouseDispatcher::OnThirdButton(UI_POINT point) {
    if (CViewNode* hit = HitTest(point)) {
        hit->OnThirdButton(EventFor(*hit, point, hit));
    }
}

void CMouseDispatcher::CancelPress(UI_POINT point) {
    press_point_.reset();
    OnPrimaryUp(point);
}

void CMouseDispatcher::ResetHover() {
    for (CViewNode* node = std::exchange(hovered_, nullptr); node; node = node->GetParent()) {
        if (CElement* element = node->GetElement()) {
            element->OnHoverReset();
        }
    }
}

void CMouseDispatcher::OnKey(SETUP_ACTION action) {
    if (CViewNode* node = key_node_) {
        node->OnKey(action);
    }
}

void CMouseDispatcher::Clear() {
    root_stack_.clear();
    root_ = nullptr;
}
