#pragma once

#include "ui/element.h"

enum LINE_STYLE {
    LINE_HAIRLINE = 0,  // One pixel, along the far edge.
    LINE_SOLID = 1,     // As thick as the node, like the rest.
    LINE_FADE_LEFT = 4,
    LINE_FADE_RIGHT = 5,
    LINE_FADE_BOTH = 6,
};

// A straight line across its node, in the node's colour.
class CSeparatorLine final : public CElement {
public:
    explicit CSeparatorLine(CViewNode* parent, LINE_STYLE style = LINE_SOLID, UI_AXIS axis = UI_AXIS_HORIZONTAL)
        : CElement(parent), style_(style), axis_(axis) {}

    void Draw(COffscreenCanvas& canvas) override;

private:
    LINE_STYLE style_;
    UI_AXIS axis_;
};
