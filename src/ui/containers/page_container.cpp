#include "ui/containers/page_container.h"

#include "ui/input/input_manager.h"

namespace {

// What a page does with a navigation message.
enum class Response {
    kDrop,
    kPassUp,
    kStepOrDrop,  // Like the next one, it wraps in a page on the root.
    kStepOrPassUp,
    kStepWithoutWrap,  // Passes up at the ends, also on the root.
    kStepAndWrap,
};

struct NavigationRule {
    Response Sideways;
    Response Up;
    Response Down;
    Response Next;
};

using enum Response;

// By PAGE_NAVIGATION.
constexpr NavigationRule kNavigationRules[] = {
    {kStepAndWrap, kStepAndWrap, kStepAndWrap, kPassUp},
    {kStepOrPassUp, kStepOrPassUp, kStepOrPassUp, kPassUp},
    {kStepWithoutWrap, kDrop, kDrop, kStepAndWrap},
    {kStepAndWrap, kDrop, kPassUp, kPassUp},
    {kStepAndWrap, kPassUp, kDrop, kPassUp},
    {kStepAndWrap, kPassUp, kPassUp, kPassUp},
    {kStepOrDrop, kDrop, kDrop, kPassUp},
};

Response ResponseTo(UI_MESSAGE message, const NavigationRule& rule) {
    switch (message) {
    case UI_MSG_LEFT:
    case UI_MSG_RIGHT:
        return rule.Sideways;
    case UI_MSG_UP:
        return rule.Up;
    case UI_MSG_DOWN:
        return rule.Down;
    case UI_MSG_NEXT:
        return rule.Next;
    default:
        return kDrop;
    }
}

PAGE_NAVIGATION NavigationOf(int mode) {
    const bool known = mode >= PAGE_NAV_WRAP && mode <= PAGE_NAV_TRANSPARENT;
    return known ? static_cast<PAGE_NAVIGATION>(mode) : PAGE_NAV_ROW_TAB_WRAPS;
}

}  // namespace

CPageContainer::CPageContainer(CViewNode* parent)
    : CControl(parent),
      transition_(
          GetNode(), kTransitionMs, EaseInCubic, [this](double progress) { OnTransitionStep(progress); },
          [this] { OnTransitionEnd(); }) {}

void CPageContainer::ApplyAttributes(UI_ATTRIBUTE_LIST attributes) {
    CControl::ApplyAttributes(attributes);
    for (const UI_ATTRIBUTE& attribute : attributes) {
        if (attribute.Id == UI_ATTR_NAVIGATION_MODE) {
            navigation_ = NavigationOf(attribute.Int());
        } else if (attribute.Id == UI_ATTR_REFRESH_PERIOD) {
            refresh_timer_.Start(GetNode(), attribute.Int());
        } else if (attribute.Id == UI_ATTR_CLIP_CHILDREN) {
            GetNode()->SetClipChildren(true);
        } else if (attribute.Id == UI_ATTR_ENTER_CHILDREN_AFRESH) {
            enter_afresh_ = attribute.Flag();
        }
    }
}

void CPageContainer::StartTransition() {
    const bool fade = std::exchange(fade_next_, false);
    StopTransition();
    fading_ = fade;
    home_ = home_.value_or(GetNode()->GetPosition());
    if (fading_) {
        GetNode()->SetVisible(true);
    }
    gPageTransitionIdle = false;
    transition_.Start();
    OnTransitionStep(0);
}

void CPageContainer::StopTransition() {
    if (transition_.IsRunning()) {
        transition_.Stop();
        OnTransitionEnd();
    }
}

void CPageContainer::OnTransitionStep(double progress) {
    CViewNode* node = GetNode();
    if (fading_) {
        node->SetAlpha(static_cast<UINT8>((1 - progress) * UINT8_MAX));
    } else {
        node->SetPosition(Interpolate({home_->X + node->GetWidth(), home_->Y}, *home_, progress));
    }
}

void CPageContainer::OnTransitionEnd() {
    if (fading_) {
        GetNode()->SetVisible(false);
        GetNode()->SetAlpha(UINT8_MAX);
    } else {
        GetNode()->SetPosition(*home_);
    }
    gPageTransitionIdle = true;
}

void CPageContainer::OnRemoved() {
    CControl::OnRemoved();
    if (transition_.IsRunning()) {
        transition_.Stop();
        gPageTransitionIdle = true;
    }
}

void CPageContainer::OnTimer() {
    Report(CONTROL_ACTION_TIMER);
}

bool CPageContainer::OnKey(SETUP_ACTION action) {
    if (FocusAlongChain(action)) {
        return true;
    }
    CONTROL_EVENT event{.Action = action, .IsKey = true};
    Report(event);
    return event.Handled;
}

bool CPageContainer::FocusAlongChain(SETUP_ACTION action) {
    switch (action) {
    case SETUP_ACTION_LEFT:
    case SETUP_ACTION_UP:
        return MoveFocusTo(FindFocusCandidate(FOCUS_PREVIOUS)) || MoveFocusTo(FindFocusCandidate(FOCUS_LAST));
    case SETUP_ACTION_RIGHT:
    case SETUP_ACTION_DOWN:
    case SETUP_ACTION_TAB:
        return MoveFocusTo(FindFocusCandidate(FOCUS_NEXT)) || MoveFocusTo(FindFocusCandidate(FOCUS_FIRST));
    case SETUP_ACTION_HOME:
        CFocusManager::GetInstance().FocusFirst();
        return true;
    case SETUP_ACTION_END:
        return FocusChainEnd();
    default:
        return false;
    }
}

bool CPageContainer::FocusChainEnd() {
    const NodeWatch last = FindFocusCandidate(FOCUS_LAST_ENABLED);
    if (!MoveFocusTo(last)) {
        return false;
    }
    // A list around that node scrolls to its end. Any page on the way would only come back here.
    const KeepAlive keep_alive(last);
    for (CViewNode* ancestor = last ? last->GetParent() : nullptr; ancestor; ancestor = ancestor->GetParent()) {
        if (ElementOf<CPageContainer>(ancestor) || ancestor->OnKey(SETUP_ACTION_END)) {
            break;
        }
    }
    return true;
}

void CPageContainer::OnMessage(UI_MESSAGE message) {
    CViewNode* node = GetNode();
    if (navigation_ == PAGE_NAV_TRANSPARENT) {
        node->SendMessageToAncestors(message);
    } else if (message == UI_MSG_FOCUS_GAINED) {
        RecordFocusedChild(navigation_ != PAGE_NAV_ROW_TAB_WRAPS);
    } else if (message == UI_MSG_POPUP_CLOSED) {
        node->MarkDirty();
        node->SendMessageToAncestors(message);
    } else {
        Navigate(message);
    }
}

void CPageContainer::Navigate(UI_MESSAGE message) {
    const Response response = ResponseTo(message, kNavigationRules[navigation_]);
    if (response == kDrop) {
        return;
    }
    if (response != kPassUp) {
        const bool wrap = response == kStepAndWrap || (response != kStepWithoutWrap && IsOnPageRoot());
        const Direction direction = message == UI_MSG_LEFT || message == UI_MSG_UP ? kBackward : kForward;
        if (StepFocus(direction, wrap) || wrap || response == kStepOrDrop || !GetNode()->GetFocusedChild()) {
            return;
        }
    }
    GetNode()->SendMessageToAncestors(message);
}

bool CPageContainer::IsOnPageRoot() const {
    const CViewNode* ancestor = GetNode()->GetElementAncestor();
    return ancestor && !ancestor->GetElementAncestor();
}

bool CPageContainer::StepFocus(Direction direction, bool wrap) {
    const CViewNode* node = GetNode();
    const CViewNode* focused = node->GetFocusedChild();
    if (!focused) {
        return false;
    }
    const bool forward = direction == kForward;
    const auto search = enter_afresh_
                            ? (forward ? CViewNode::FindNextFocusableInOrder : CViewNode::FindPreviousFocusableInOrder)
                            : (forward ? CViewNode::FindNextFocusable : CViewNode::FindPreviousFocusable);
    return MoveFocusTo(search(forward ? focused->GetNextSibling() : focused->GetPreviousSibling())) ||
           (wrap && MoveFocusTo(search(forward ? node->GetFirstChild() : node->GetLastChild())));
}
