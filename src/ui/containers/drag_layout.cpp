/*
 * Lets the user reorder the children of a node by dragging them. Their moves reach
 * TrackDraggedTile, which lets only the dragged tile through, holds it within Constrain and finds
 * the tiles it has passed. These shift along to fill the slot it left, and home_ becomes the slot
 * that is now free. Drop puts the tile there; until then dragged_ stays set, even after the press
 * has ended.
 */
#include "ui/containers/drag_layout.h"

#include <algorithm>

#include "ui/widget.h"

namespace {

CWidget* WidgetOf(const CViewNode& node) {
    return node.GetElement() ? node.GetElement()->AsWidget() : nullptr;
}

}  // namespace

void SetDraggable(CViewNode& child, bool draggable) {
    CWidget* widget = WidgetOf(child);
    child.SetLayoutExempt(draggable);
    // Resizing and flinging need the press too, so a widget that uses either stays interactive
    // when dragging is turned off.
    child.SetInteractive(draggable || (widget && (widget->GetResizeOnPress() || widget->GetFlingOnPress())));
    if (widget) {
        widget->SetDragOnPress(draggable);
        widget->GetDragTracker().SetMode(TRACK_BOTH);
    }
}

bool IsBeingDragged(const CViewNode& child) {
    CWidget* widget = WidgetOf(child);
    return widget && widget->GetDragTracker().IsActive();
}

void CDragLayout::OnChildAdded(CViewNode& node, CViewNode& child) {
    SetDraggable(child, true);
    child.AddListener(UI_EVENT_X | UI_EVENT_Y | UI_EVENT_TO_FRONT, [this, &child] { TrackDraggedTile(child); });
    CLayout::OnChildAdded(node, child);
}

void CDragLayout::OnChildRemoved(CViewNode& node, CViewNode& child) {
    SetDraggable(child, false);
    CLayout::OnChildRemoved(node, child);
}

bool CDragLayout::IsDragging() const {
    return dragged_ && IsBeingDragged(*dragged_);
}

void CDragLayout::TrackDraggedTile(CViewNode& tile) {
    if (!IsBeingDragged(tile)) {
        return;
    }
    // The first call follows the press, which has raised the tile and not yet moved it.
    if (dragged_ != &tile) {
        dragged_ = &tile;
        home_ = tile.GetPosition();
        return;
    }
    if (const UI_POINT allowed = Constrain(tile, home_); allowed != tile.GetPosition()) {
        // The move raises the events again, and that nested call looks for passed tiles. Constrain
        // must therefore return an allowed position unchanged, or the calls would not end.
        tile.SetPosition(allowed);
    } else if (const std::vector<CViewNode*> passed = FindPassedTiles(tile); !passed.empty()) {
        // A fast pointer passes several at once, and must leave them in the same order as a slow one.
        for (CViewNode* other : passed) {
            // With slots at 0, 100 and 200, a tile from 0 that passes two others sends them to 0
            // and 100, and home_ ends at 200.
            other->SetPosition(std::exchange(home_, other->GetPosition()));
        }
        tile.SetPosition(home_);
    }
}

std::vector<CViewNode*> CDragLayout::FindPassedTiles(const CViewNode& tile) const {
    const UI_AXIS axis = GetAxis();
    const int home = vertical_ ? home_.Y : home_.X;
    const int start = tile.GetStart(axis);
    const int length = tile.GetLength(axis);
    const bool forward = start >= home + length / 2;
    // With length 100 and home 100, a tile has moved far enough at 150 or at 50, but not between.
    if (start == home || (!forward && start > home - length / 2)) {
        return {};
    }
    std::vector<CViewNode*> passed;
    for (CViewNode* other : SortTiles(*tile.GetParent(), axis)) {
        const int other_start = other->GetStart(axis);
        const int middle = other_start + other->GetLength(axis) / 2;
        const bool reached =
            forward ? other_start > home && middle <= start + length : other_start < home && middle >= start;
        // Where tiles wrap onto several lines, a column counts once.
        const auto in_column = [&](const CViewNode* earlier) { return earlier->GetStart(axis) == other_start; };
        if (other != &tile && other->IsVisible() && reached && std::ranges::none_of(passed, in_column)) {
            // The tiles come in ascending order, so on the way back each goes in front, to keep
            // the nearest first.
            passed.insert(forward ? passed.end() : passed.begin(), other);
        }
    }
    return passed;
}

void CDragLayout::Drop() {
    // Forgetting the tile makes its next drag record home_ afresh.
    if (CViewNode* tile = std::exchange(dragged_, nullptr)) {
        tile->SetPosition(home_);
    }
}

std::vector<CViewNode*> CDragLayout::SortTiles(const CViewNode& node, UI_AXIS axis) {
    std::vector<CViewNode*> tiles;
    const auto before = [axis](const CViewNode* a, const CViewNode* b) {
        return a->GetStart(axis) < b->GetStart(axis);
    };
    for (CViewNode* tile : node.Children()) {
        tiles.insert(std::upper_bound(tiles.begin(), tiles.end(), tile, before), tile);
    }
    return tiles;
}
