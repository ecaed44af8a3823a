#pragma once

#include "ui/containers/drag_layout.h"

// Stacks draggable tiles in one row or column, and keeps a dragged tile on that line.
class CGridLayout final : public CDragLayout {
public:
    void Layout(CViewNode& node) override;
    // The length of the line of tiles, with the start offset at both ends; 0 without tiles.
    int GetExtent() const { return extent_; }

private:
    UI_POINT Constrain(const CViewNode& tile, UI_POINT home) const override;

    int extent_ = 0;
};
