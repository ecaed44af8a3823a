#pragma once

#include "ui/containers/scrolling_container.h"

class CGridLayout;

// A scrolling row or column of tiles that the user puts in order by dragging. After every release the owner gets
// CONTROL_ACTION_ACTIVATE with the tiles' ids in their present order.
class CGridContainer final : public CScrollingContainer {
public:
    explicit CGridContainer(CViewNode* parent);

    // Stacks the tiles again and scrolls back to the start.
    void ResetLayout();

    void ApplyAttributes(UI_ATTRIBUTE_LIST attributes) override;
    // A list of ids goes to the tiles in the order in which they were created, wherever they have been dragged since.
    void SetShownValue(UI_VALUE value) override;
    void OnPointerUp(const UI_POINTER_EVENT& event) override;
    bool OnKey(SETUP_ACTION action) override;
    void OnMessage(UI_MESSAGE message) override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    UI_AXIS GetAxis() const { return GetStripAxis().value_or(UI_AXIS_HORIZONTAL); }
    void SetUpStrip(UI_AXIS axis);
    void FitInnerNode();
    void AdoptOrder(std::span<CViewNode* const> tiles);
    void MoveTo(CViewNode* tile, SCROLL_EDGE edge, UI_MESSAGE otherwise);

    CGridLayout* layout_;
};
