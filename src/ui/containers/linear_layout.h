#pragma once

#include "ui/layout.h"

// Stacks the visible items in a column or a row. It goes by the item list, so an item raised above its neighbours
// keeps its place.
class CLinearLayout final : public CLayout {
public:
    void Layout(CViewNode& node) override;
};
