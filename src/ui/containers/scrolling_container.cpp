#include "ui/containers/scrolling_container.h"

#include "ui/containers/scroll_view.h"
#include "ui/scale.h"

CScrollingContainer::CScrollingContainer(CViewNode* parent, UI_AXIS axis)
    : CControl(parent),
      scroll_view_(CreateElement<CScrollView>(content_node_, axis)),
      inner_node_(CViewNode::Create(scroll_view_->GetNode())) {
    scroll_view_->SetContent(inner_node_);
}

void CScrollingContainer::OnWidthChanged() {
    CControl::OnWidthChanged();
    FitToViewport(UI_AXIS_HORIZONTAL, inner_node_->GetAutoWidth());
}

void CScrollingContainer::OnHeightChanged() {
    CControl::OnHeightChanged();
    FitToViewport(UI_AXIS_VERTICAL, inner_node_->GetAutoHeight());
}

void CScrollingContainer::FitToViewport(UI_AXIS axis, bool inner_follows_children) {
    const int length = content_node_->GetLength(axis);
    if (!inner_follows_children) {
        inner_node_->SetLength(axis, length);
    }
    scroll_view_->GetNode()->SetLength(axis, length);
}

void CScrollingContainer::Reveal(const CViewNode* item, UI_AXIS axis, SCROLL_EDGE edge, int margin) {
    if (!item || !item->IsDescendantOf(inner_node_)) {
        return;
    }
    const int start = item->GetAbsoluteStart(axis) - content_node_->GetAbsoluteStart(axis);
    if (edge == SCROLL_TO_START ? start < 0 : start + item->GetLength(axis) > content_node_->GetLength(axis)) {
        AnimateScrollTo(inner_node_, item, content_node_, margin, axis, edge);
    }
}

CViewNode* CScrollingContainer::FindBeforeFocusedChild() const {
    const CViewNode* focused = GetNode()->GetFocusedChild();
    return focused ? CViewNode::FindPreviousFocusable(focused->GetPreviousSibling()) : nullptr;
}

CViewNode* CScrollingContainer::FindAfterFocusedChild() const {
    const CViewNode* focused = GetNode()->GetFocusedChild();
    return focused ? CViewNode::FindNextFocusable(focused->GetNextSibling()) : nullptr;
}

bool CScrollingContainer::FocusChainStart(UI_AXIS axis) {
    if (!MoveFocusTo(FindFocusCandidate(FOCUS_FIRST_ENABLED))) {
        return false;
    }
    Reveal(inner_node_->GetFirstChild(), axis, SCROLL_TO_START, ScaleX(item_spacing_));
    return true;
}

bool CScrollingContainer::FocusChainEnd(UI_AXIS axis) {
    const NodeWatch last = FindFocusCandidate(FOCUS_LAST_ENABLED);
    if (!MoveFocusTo(last)) {
        return false;
    }
    Reveal(last, axis, SCROLL_TO_END, ScaleX(item_spacing_));
    return true;
}
