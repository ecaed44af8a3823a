#pragma once

#include "ui/geometry.h"
#include "ui/layout.h"
#include "ui/watch.h"

// Makes a child follow a primary press, or stops it doing so.
void SetDraggable(CViewNode& child, bool draggable);
bool IsBeingDragged(const CViewNode& child);

// A layout whose children are put in order by dragging: a tile that is dragged halfway over another trades places
// with it.
class CDragLayout : public CLayout {
public:
    void OnChildAdded(CViewNode& node, CViewNode& child) override;
    void OnChildRemoved(CViewNode& node, CViewNode& child) override;
    // The order is the user's, not that of creation.
    void ApplyItemOrder(CViewNode&) override {}

    // Puts the dragged tile, if any, into its slot.
    void Drop();
    // The tiles by their place along the axis; of two in the same place the earlier child comes first.
    static std::vector<CViewNode*> SortTiles(const CViewNode& node, UI_AXIS axis);

protected:
    // The nearest position at which the tile, whose slot is at `home`, may stand.
    virtual UI_POINT Constrain(const CViewNode& tile, UI_POINT home) const = 0;

    UI_AXIS GetAxis() const { return vertical_ ? UI_AXIS_VERTICAL : UI_AXIS_HORIZONTAL; }
    // A layout pass must leave the tile under the pointer and the slots alone.
    bool IsDragging() const;
    // Within the two limits, of which the lower wins.
    static int Clamp(int value, int lowest, int highest) { return std::max(lowest, std::min(value, highest)); }

private:
    void TrackDraggedTile(CViewNode& tile);
    // Those that the tile has passed since it was at home, the nearest first.
    std::vector<CViewNode*> FindPassedTiles(const CViewNode& tile) const;

    NodeWatch dragged_;
    UI_POINT home_;
};
