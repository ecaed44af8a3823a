#include "ui/containers/linear_layout.h"

#include "ui/view_node.h"

void CLinearLayout::Layout(CViewNode&) {
    const UI_AXIS axis = vertical_ ? UI_AXIS_VERTICAL : UI_AXIS_HORIZONTAL;
    int position = start_offset_;
    for (CViewNode* item : GetItems()) {
        if (!item->IsVisible() || item->IsLayoutExempt()) {
            continue;
        }
        if (item->GetStart(axis) != position) {
            item->SetStart(axis, position);
        }
        position += item->GetLength(axis) + spacing_;
    }
}
