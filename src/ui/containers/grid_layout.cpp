#include "ui/containers/grid_layout.h"

#include "ui/view_node.h"

void CGridLayout::Layout(CViewNode& node) {
    if (IsDragging()) {
        return;
    }
    int position = start_offset_;
    extent_ = 0;
    for (CViewNode* tile : node.Children()) {
        if (tile->IsVisible()) {
            tile->SetStart(GetAxis(), position);
            position += tile->GetLength(GetAxis());
            extent_ = position + start_offset_;
            position += spacing_;
        }
    }
}

UI_POINT CGridLayout::Constrain(const CViewNode& tile, UI_POINT home) const {
    const UI_AXIS axis = GetAxis();
    const int last = tile.GetParent()->GetLength(axis) - start_offset_ - tile.GetLength(axis);
    (vertical_ ? home.Y : home.X) = Clamp(tile.GetStart(axis), start_offset_, last);
    return home;
}
