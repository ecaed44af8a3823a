// How input, focus and messages find a node and reach its element.

#include "ui/element.h"
#include "ui/view_node.h"

namespace {

using NodeLink = CViewNode* (CViewNode::*)() const;

// Goes over the given node and its siblings, depth first, to the first visible, enabled and
// focusable node with an element. Hidden nodes are skipped with all beneath them, while a disabled
// one is still entered. The search never climbs to the parent and returns null when the siblings
// run out. With children A, B, C and B remembered, the order is B, C, then A.
CViewNode* FindFocusable(CViewNode* from, NodeLink next_sibling, NodeLink first_child, bool remembered_first = true) {
    for (CViewNode* node = from; node; node = (node->*next_sibling)()) {
        if (!node->IsVisible()) {
            continue;
        }
        if (node->GetElement() && node->IsFocusable() && node->IsEnabled()) {
            return node;
        }
        CViewNode* remembered = remembered_first ? node->GetFocusedChild() : nullptr;
        CViewNode* found = FindFocusable(remembered, next_sibling, first_child, remembered_first);
        // The remembered child was tried together with the siblings after it, so this pass is
        // needed for those before it. When both are the same node it would only repeat the first.
        if (CViewNode* first = (node->*first_child)(); !found && first != remembered) {
            found = FindFocusable(first, next_sibling, first_child, remembered_first);
        }
        if (found) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

// Children are tried from last to first, so where siblings overlap the later one wins. With
// interactive_only a parent drops a non-interactive hit and goes on to the next sibling; the node
// on which the search starts is not filtered and can be returned itself.
CViewNode* CViewNode::HitTest(int x, int y, bool interactive_only) {
    if (!visible_) {
        return nullptr;
    }
    const bool inside = ContainsPoint(x, y);
    // A child may reach beyond a node that does not clip, so a point outside the node can still
    // hit something in it.
    if (inside || !clip_children_) {
        for (CViewNode* child = last_child_; child; child = child->previous_sibling_) {
            CViewNode* hit = child->HitTest(x, y, interactive_only);
            if (hit && (hit->interactive_ || !interactive_only)) {
                return hit;
            }
        }
    }
    return inside ? this : nullptr;
}

CViewNode* CViewNode::FindNextFocusable(CViewNode* from) {
    return FindFocusable(from, &CViewNode::GetNextSibling, &CViewNode::GetFirstChild);
}

CViewNode* CViewNode::FindPreviousFocusable(CViewNode* from) {
    return FindFocusable(from, &CViewNode::GetPreviousSibling, &CViewNode::GetLastChild);
}

CViewNode* CViewNode::FindNextFocusableInOrder(CViewNode* from) {
    return FindFocusable(from, &CViewNode::GetNextSibling, &CViewNode::GetFirstChild, false);
}

CViewNode* CViewNode::FindPreviousFocusableInOrder(CViewNode* from) {
    return FindFocusable(from, &CViewNode::GetPreviousSibling, &CViewNode::GetLastChild, false);
}

void CViewNode::SetFocusedChild(CViewNode* child) {
    // Anything but a descendant could close the chain of focused children into a circle.
    if (!child || child->IsDescendantOf(this)) {
        focused_child_ = child;
    }
}

CViewNode* CViewNode::GetFocusedDescendant() const {
    CViewNode* node = focused_child_;
    while (node && node->focused_child_) {
        node = node->focused_child_;
    }
    return node;
}

void CViewNode::UpdateHighlight() {
    if (!track_highlight_) {
        return;
    }
    if (CViewNode* previous = highlighted_node_) {
        previous->SetHighlighted(false);
    }
    // Read after the old node's handler has run, so a focus change made there counts. A node that
    // stays highlighted still gets both events, off and on.
    highlighted_node_ = GetFocusedDescendant();
    if (CViewNode* node = highlighted_node_) {
        node->SetHighlighted(true);
    }
}

void CViewNode::SetHighlighted(bool on) {
    highlighted_ = on;
    DeliverEvent(&CElement::OnHighlightChanged);
}

bool CViewNode::OnKey(SETUP_ACTION action) {
    if (!element_ || removed_) {
        return false;
    }
    const KeepAlive keep_alive(this);
    return element_->DeliverKey(action);
}

bool CViewNode::SendKeyToAncestors(SETUP_ACTION action) {
    // OnKey holds its own chain only until it returns, and the loop reads parent_ after that, so
    // the nodes must be held here as well.
    const KeepAlive keep_alive(this);
    for (CViewNode* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
        if (ancestor->OnKey(action)) {
            return true;
        }
    }
    return false;
}

void CViewNode::DeliverEvent(void (CElement::*handler)()) {
    if (element_ && !removed_) {
        const KeepAlive keep_alive(this);
        (*element_.*handler)();
    }
}

void CViewNode::DeliverPointerEvent(PointerHandler handler, const UI_POINTER_EVENT& event) {
    if (element_ && !removed_) {
        const KeepAlive keep_alive(this);
        (*element_.*handler)(event);
    }
}

// A node without an element passes the event to the one ancestor that GetElementAncestor finds.
// Only the lack of an element sends it upward: a removed node that has one drops the event.
void CViewNode::BubblePointerEvent(PointerHandler handler, const UI_POINTER_EVENT& event) {
    if (CViewNode* receiver = element_ ? this : GetElementAncestor()) {
        receiver->DeliverPointerEvent(handler, event);
    }
}

void CViewNode::OnFocusGained() {
    DeliverEvent(&CElement::OnFocusGained);
}

void CViewNode::OnFocusLost() {
    DeliverEvent(&CElement::OnFocusLost);
}

void CViewNode::OnTimer() {
    DeliverEvent(&CElement::OnTimer);
}

void CViewNode::OnPointerDown(const UI_POINTER_EVENT& event) {
    BubblePointerEvent(&CElement::OnPointerDown, event);
}

void CViewNode::OnPointerUp(const UI_POINTER_EVENT& event) {
    BubblePointerEvent(&CElement::OnPointerUp, event);
}

// Clicks do not bubble: on a node without an element they are dropped, unlike a pointer press or
// release.
void CViewNode::OnClick(const UI_POINTER_EVENT& event) {
    DeliverPointerEvent(&CElement::OnClick, event);
}

void CViewNode::OnClickElsewhere(const UI_POINTER_EVENT& event) {
    BubblePointerEvent(&CElement::OnClickElsewhere, event);
}

void CViewNode::OnThirdButton(const UI_POINTER_EVENT& event) {
    DeliverPointerEvent(&CElement::OnThirdButton, event);
}

void CViewNode::OnDragMove(const UI_POINTER_EVENT& event) {
    DeliverPointerEvent(&CElement::OnDragMove, event);
}

void CViewNode::OnPointerOver(const UI_POINTER_EVENT& event) {
    BubblePointerEvent(&CElement::OnPointerOver, event);
}

void CViewNode::OnPointerLeave(const UI_POINTER_EVENT& event) {
    BubblePointerEvent(&CElement::OnPointerLeave, event);
}

void CViewNode::SendMessage(UI_MESSAGE message) {
    if (element_ && !removed_) {
        const KeepAlive keep_alive(this);
        element_->OnMessage(message);
    }
}

// Reaches one ancestor at most, not the whole chain.
void CViewNode::SendMessageToAncestors(UI_MESSAGE message) {
    if (CViewNode* ancestor = GetElementAncestor()) {
        ancestor->SendMessage(message);
    }
}

void CViewNode::BroadcastMessage(UI_MESSAGE message) {
    // SendMessage lets go of the node when it returns, and first_child_ is read after that.
    // Holding each child likewise keeps its next_sibling_ readable when a handler takes it out of
    // the tree.
    const RefPtr<CViewNode> self = this;
    SendMessage(message);
    for (RefPtr<CViewNode> child = first_child_; child; child = child->next_sibling_) {
        child->BroadcastMessage(message);
    }
}
