#include "ui/containers/horizontal_list_container.h"

#include "ui/containers/linear_layout.h"
#include "ui/scale.h"

CHorizontalListContainer::CHorizontalListContainer(CViewNode* parent)
    : CScrollingContainer(parent, UI_AXIS_HORIZONTAL) {
    inner_node_->SetAutoSize(true);
    inner_node_->SetAutoWidth(true);
    inner_node_->SetLayout<CLinearLayout>();
}

void CHorizontalListContainer::ApplyAttributes(UI_ATTRIBUTE_LIST attributes) {
    CControl::ApplyAttributes(attributes);
    for (const UI_ATTRIBUTE& attribute : attributes) {
        if (attribute.Id == UI_ATTR_ACTIVATE_ITEM_ON_FOCUS) {
            activate_on_focus_ = attribute.Flag();
        } else if (attribute.Id == UI_ATTR_NO_WRAP) {
            no_wrap_ = attribute.Flag();
        }
    }
    ApplyLayoutStrip(*inner_node_->GetLayout(), UI_AXIS_HORIZONTAL);
    inner_node_->Relayout();
}

bool CHorizontalListContainer::OnKey(SETUP_ACTION action) {
    switch (action) {
    case SETUP_ACTION_LEFT:
    case SETUP_ACTION_UP:
        return MoveLeft();
    case SETUP_ACTION_RIGHT:
    case SETUP_ACTION_DOWN:
        return MoveRight();
    case SETUP_ACTION_HOME:
        return FocusChainStart(UI_AXIS_HORIZONTAL);
    case SETUP_ACTION_END:
        return FocusChainEnd(UI_AXIS_HORIZONTAL);
    default:
        return false;
    }
}

bool CHorizontalListContainer::MoveLeft() {
    if (!GetNode()->GetFocusedChild()) {
        return false;
    }
    if (MoveTo(FindBeforeFocusedChild(), SCROLL_TO_START)) {
        return true;
    }
    if (no_wrap_) {
        GetNode()->SendMessageToAncestors(UI_MSG_LEFT);
        return false;
    }
    return MoveTo(CViewNode::FindPreviousFocusable(inner_node_->GetLastChild()), SCROLL_TO_END);
}

bool CHorizontalListContainer::MoveRight() {
    if (!GetNode()->GetFocusedChild()) {
        return false;
    }
    return MoveTo(FindAfterFocusedChild(), SCROLL_TO_END) ||
           (!no_wrap_ && MoveTo(CViewNode::FindNextFocusable(inner_node_->GetFirstChild()), SCROLL_TO_START));
}

bool CHorizontalListContainer::MoveTo(CViewNode* item, SCROLL_EDGE edge) {
    if (!item) {
        return false;
    }
    const NodeWatch target = item;
    Reveal(item, UI_AXIS_HORIZONTAL, edge, ScaleX(item_spacing_));
    MoveFocusTo(item);
    if (activate_on_focus_ && target) {
        target->OnKey(SETUP_ACTION_SELECT);
    }
    return true;
}

void CHorizontalListContainer::OnMessage(UI_MESSAGE message) {
    if (message == UI_MSG_LEFT || message == UI_MSG_RIGHT) {
        OnKey(*KeyOfMessage(message));
    } else if (message == UI_MSG_FOCUS_GAINED) {
        RecordFocusedChild();
    } else {
        GetNode()->SendMessageToAncestors(message);
    }
}
