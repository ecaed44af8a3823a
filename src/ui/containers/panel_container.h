#pragma once

#include "ui/containers/pack_layout.h"
#include "ui/control.h"

// The grouping box of the pages. It packs its items, can grow with them, and lights up while the pointer or the focus
// is inside. The owner gets CONTROL_ACTION_ITEM_FOCUSED: without a value when an item gains the focus, with
// kItemLostFocus when it loses it.
class CPanelContainer final : public CControl {
public:
    static constexpr UINT64 kItemLostFocus = 3;

    explicit CPanelContainer(CViewNode* parent);

    void ApplyAttributes(UI_ATTRIBUTE_LIST attributes) override;
    CViewNode* GetContentNode() override { return item_node_; }

    bool OnKey(SETUP_ACTION) override { return false; }
    void OnMessage(UI_MESSAGE message) override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    void CycleFocus(bool forwards);
    void SetPointerInside(bool inside);
    void UpdateHighlight();
    void ShowHighlight(bool lit);

    CViewNode* const decor_node_;
    CViewNode* const item_node_;
    CPackLayout* const layout_;
    PLACEMENT_MODE placement_mode_ = PLACEMENT_FROM_TOP_LEFT;
    bool pointer_inside_ = false;
    bool focus_inside_ = false;
};
