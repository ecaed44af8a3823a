#include "ui/containers/vertical_list_container.h"

#include <algorithm>

#include "ui/containers/layout_change.h"
#include "ui/containers/linear_layout.h"
#include "ui/containers/scroll_view.h"
#include "ui/scale.h"

CVerticalListContainer::CVerticalListContainer(CViewNode* parent) : CScrollingContainer(parent, UI_AXIS_VERTICAL) {
    inner_node_->SetAutoSize(false);
    inner_node_->SetAutoHeight(true);
    inner_node_->SetLayout<CLinearLayout>()->SetVertical(true);
}

void CVerticalListContainer::ApplyAttributes(UI_ATTRIBUTE_LIST attributes) {
    CControl::ApplyAttributes(attributes);
    inner_node_->GetLayout()->SetStartOffset(ScaleX(layout_start_offset_));
    inner_node_->GetLayout()->SetSpacing(ScaleX(item_spacing_));
    inner_node_->Relayout();
}

bool CVerticalListContainer::OnKey(SETUP_ACTION action) {
    switch (action) {
    case SETUP_ACTION_UP:
        Step(FindBeforeFocusedChild(), SCROLL_TO_START);
        return true;
    case SETUP_ACTION_DOWN:
        Step(FindAfterFocusedChild(), SCROLL_TO_END);
        return true;
    case SETUP_ACTION_PAGE_UP:
        PageUp();
        return true;
    case SETUP_ACTION_PAGE_DOWN:
        PageDown();
        return true;
    case SETUP_ACTION_HOME:
        MoveFocusTo(ScrollToEdge(SCROLL_TO_START));
        return true;
    case SETUP_ACTION_END:
        MoveFocusTo(ScrollToEdge(SCROLL_TO_END));
        return true;
    case SETUP_ACTION_SHOW_LAST:
        // The item becomes the list's focused child, while the focus stays where it is.
        if (const NodeWatch last = ScrollToEdge(SCROLL_TO_END)) {
            last->OnFocusGained();
            if (last) {
                last->OnFocusLost();
            }
        }
        return true;
    default:
        return false;
    }
}

void CVerticalListContainer::OnMessage(UI_MESSAGE message) {
    switch (message) {
    case UI_MSG_LAYOUT_CHANGED:
        PassLayoutChangeUp(*GetNode());
        break;
    case UI_MSG_UP:
    case UI_MSG_DOWN:
    case UI_MSG_PAGE_UP:
    case UI_MSG_PAGE_DOWN:
    case UI_MSG_HOME:
    case UI_MSG_END:
        OnKey(*KeyOfMessage(message));
        break;
    case UI_MSG_REVEAL_FOCUSED:
        if (const auto edge = scroll_view_->FindHidingEdge(gLastFocusedNode)) {
            ScrollTo(inner_node_, gLastFocusedNode, content_node_, ScaleY(item_spacing_), *edge);
        }
        break;
    case UI_MSG_FOCUS_GAINED:
        RecordFocusedChild();
        break;
    case UI_MSG_FOCUS_LOST:
        break;
    default:
        GetNode()->SendMessageToAncestors(message);
    }
}

// Beyond the last item that takes the focus there may be more to read, so the list scrolls on to its end.
void CVerticalListContainer::Step(CViewNode* target, SCROLL_EDGE direction) {
    if (!GetNode()->GetFocusedChild()) {
        return;
    }
    if (!target) {
        target = ScrollToEdge(direction);
    } else if (const auto edge = scroll_view_->FindHidingEdge(target)) {
        scroll_view_->StopFling();
        AnimateScrollTo(inner_node_, target, content_node_, ScaleY(item_spacing_), UI_AXIS_VERTICAL, *edge);
    }
    MoveFocusTo(target);
}

// Returns the focusable node nearest to that edge, if any.
CViewNode* CVerticalListContainer::ScrollToEdge(SCROLL_EDGE edge) {
    const bool to_start = edge == SCROLL_TO_START;
    CViewNode* item = to_start ? inner_node_->GetFirstChild() : inner_node_->GetLastChild();
    while (item && !item->IsVisible()) {
        item = to_start ? item->GetNextSibling() : item->GetPreviousSibling();
    }
    if (item && content_node_->GetHeight() < inner_node_->GetHeight()) {
        scroll_view_->StopFling();
        AnimateScrollTo(inner_node_, item, content_node_, ScaleX(item_spacing_), UI_AXIS_VERTICAL, edge);
    }
    return to_start ? CViewNode::FindNextFocusable(item) : CViewNode::FindPreviousFocusable(item);
}

// An item that the edge cuts is shown whole on the next page.
void CVerticalListContainer::PageUp() {
    const UI_RECT page = GetNode()->GetBounds();
    int distance = page.Height();
    for (const CViewNode* item : inner_node_->Children()) {
        const UI_RECT bounds = item->GetBounds();
        if (item->IsVisible() && bounds.Top < page.Top && bounds.Bottom > page.Top && bounds.Bottom < page.Bottom) {
            distance -= bounds.Bottom - page.Top;
            break;
        }
    }
    if (const int hidden = -inner_node_->GetY(); hidden > 0) {
        TurnPage(std::min(distance, hidden));
    }
}

void CVerticalListContainer::PageDown() {
    const UI_RECT page = GetNode()->GetBounds();
    int distance = page.Height();
    for (const CViewNode* item : inner_node_->Children()) {
        const UI_RECT bounds = item->GetBounds();
        if (item->IsVisible() && bounds.Top > page.Top && bounds.Top < page.Bottom && bounds.Bottom > page.Bottom) {
            distance = bounds.Top - page.Top;
            break;
        }
    }
    if (const int hidden = inner_node_->GetHeight() + inner_node_->GetY() - page.Height(); hidden > 0) {
        TurnPage(-std::min(distance, hidden));
    }
}

void CVerticalListContainer::TurnPage(int distance) {
    StopScrolling();
    scroll_view_->StopFling();
    inner_node_->SetY(inner_node_->GetY() + distance);

    const UI_RECT page = GetNode()->GetBounds();
    for (CViewNode* item : inner_node_->Children()) {
        CViewNode* target = CViewNode::FindNextFocusable(item);
        if (target && target->GetAbsoluteY() > page.Top && target->GetAbsoluteY() < page.Bottom) {
            MoveFocusTo(target);
            return;
        }
    }
}
