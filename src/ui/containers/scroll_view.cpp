#include "ui/containers/scroll_view.h"

#include <algorithm>

#include "ui/theme.h"

namespace {

constexpr int kThumbFromRight = 10;
constexpr int kThumbWidth = 3;
constexpr int kShortestThumb = 10;

TRACK_MODE TrackModeOf(UI_AXIS axis) {
    return axis == UI_AXIS_VERTICAL ? TRACK_VERTICAL : TRACK_HORIZONTAL;
}

}  // namespace

CScrollView::CScrollView(CViewNode* parent, UI_AXIS axis)
    : CElement(parent), axis_(axis), scroller_(GetNode(), TrackModeOf(axis)) {
    GetNode()->SetClipChildren(true);
    GetNode()->SetInteractive(true);
    scroller_.SetTarget(nullptr);
}

void CScrollView::SetAxis(UI_AXIS axis) {
    axis_ = axis;
    scroller_.SetMode(TrackModeOf(axis));
    FollowSizes();
}

void CScrollView::SetContent(CViewNode* content) {
    content_ = content;
    scroller_.SetTarget(content);
    // A node of its own keeps the thumb above rows that have a background.
    thumb_ = CViewNode::Create(GetNode());
    thumb_->SetBackgroundColor(theme::kScrollThumb);
    content->AddListener(UI_EVENT_WIDTH | UI_EVENT_HEIGHT, [this] { FollowSizes(); });
    content->AddListener(UI_EVENT_Y, [this] { PlaceThumb(); });
    FollowSizes();
}

std::optional<SCROLL_EDGE> CScrollView::FindHidingEdge(const CViewNode* part) const {
    if (!part || !part->IsDescendantOf(content_)) {
        return std::nullopt;
    }
    const int start = part->GetAbsoluteStart(axis_) - GetNode()->GetAbsoluteStart(axis_);
    if (start + part->GetLength(axis_) > GetNode()->GetLength(axis_)) {
        return SCROLL_TO_END;
    }
    return start < 0 ? std::optional(SCROLL_TO_START) : std::nullopt;
}

void CScrollView::FollowSizes() {
    if (!content_) {
        return;
    }
    const CViewNode* view = GetNode();
    scroller_.SetLimitsX({view->GetWidth() - content_->GetWidth(), 0});
    scroller_.SetLimitsY({view->GetHeight() - content_->GetHeight(), 0});

    // Content that has shrunk must not stay scrolled beyond its end.
    const int overhang = std::max(content_->GetLength(axis_) - view->GetLength(axis_), 0);
    if (overhang < std::exchange(overhang_, overhang) && content_->GetStart(axis_) < -overhang) {
        content_->SetStart(axis_, -overhang);
    }
    PlaceThumb();
}

void CScrollView::PlaceThumb() {
    const int view = GetNode()->GetHeight();
    const int content = content_->GetHeight();
    const bool shown = axis_ == UI_AXIS_VERTICAL && view > 0 && view < content;
    if (thumb_->IsVisible() != shown) {
        thumb_->SetVisible(shown);
    }
    if (!shown) {
        return;
    }
    // Only a thumb that would vanish gets the shortest length; a fling past the top may lift it out of view.
    const int proportional = view - (content - view) * view / content;
    const int length = proportional != 0 ? proportional : kShortestThumb;
    const int top = std::min(-(content_->GetY() * view / content), view - length);
    thumb_->SetPosition({GetNode()->GetWidth() - kThumbFromRight, top});
    thumb_->SetSize(kThumbWidth, length);
}

void CScrollView::OnPointerDown(const UI_POINTER_EVENT&) {
    scroller_.Begin();
}

void CScrollView::OnPointerUp(const UI_POINTER_EVENT& event) {
    scroller_.End();
    CElement::OnPointerUp(event);
}

void CScrollView::OnMessage(UI_MESSAGE message) {
    switch (message) {
    case UI_MSG_COLLAPSE:
    case UI_MSG_EXPAND:
    case UI_MSG_HOVER_ENTER:
    case UI_MSG_HOVER_LEAVE:
    case UI_MSG_POPUP_CLOSED:
        break;
    default:
        GetNode()->SendMessageToAncestors(message);
    }
}

void CScrollView::OnRemoved() {
    scroller_.End();
    scroller_.StopFling();
}
