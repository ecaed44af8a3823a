#include "ui/layout.h"

#include "ui/view_node.h"

void CLayout::OnChildAdded(CViewNode& node, CViewNode& child) {
    AppendItem(child);
    node.Relayout();
}

void CLayout::OnChildRemoved(CViewNode& node, CViewNode& child) {
    RemoveItem(child);
    node.Relayout();
}

void CLayout::ApplyItemOrder(CViewNode& node) {
    node.ReorderChildren(items_);
    node.Relayout();
}
