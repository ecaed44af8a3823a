#include "ui/containers/layout_change.h"

#include "ui/view_node.h"

void PassLayoutChangeUp(CViewNode& container) {
    if (CViewNode* parent = container.GetParent(); parent && parent->GetLayout()) {
        parent->GetLayout()->ApplyItemOrder(*parent);
        container.SendMessageToAncestors(UI_MSG_LAYOUT_CHANGED);
    }
}
