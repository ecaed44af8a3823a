#pragma once

#include <span>
#include <vector>

#include "ui/geometry.h"
#include "ui/layout.h"

enum PLACEMENT_MODE {
    PLACEMENT_FROM_TOP_LEFT = 0,
    // Placed as above. In a panel Left and Right move between the items, and with the first of the two so does Tab.
    PLACEMENT_CYCLE_WITH_TAB = 1,
    PLACEMENT_CYCLE = 2,
    // The last item goes into the bottom right corner and the others to its left. The arrows cycle, too.
    PLACEMENT_FROM_BOTTOM_RIGHT = 3,
};

// Puts each item at the first place along the rows where it overlaps nothing. Layout-exempt items stay where they are
// and are obstacles; hidden items take room.
class CPackLayout final : public CLayout {
public:
    void Layout(CViewNode& node) override;

    void SetPlacementMode(PLACEMENT_MODE mode) { mode_ = mode; }
    // What the items up to the first hidden one need, with the margin above and below.
    int GetContentHeight() const { return content_height_; }

private:
    UI_POINT FindPlace(const CViewNode& node, const CViewNode& item, std::span<const UI_RECT> taken) const;
    int MeasureContentHeight() const;

    PLACEMENT_MODE mode_ = PLACEMENT_FROM_TOP_LEFT;
    int content_height_ = 0;
    // Kept from pass to pass: a row is laid out again at each of the many changes while its widgets are made, and
    // lists that grew anew each time cost a page of many rows hundreds of allocations.
    std::vector<CViewNode*> order_;
    std::vector<UI_RECT> taken_;
};
