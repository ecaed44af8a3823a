#pragma once

#include "ui/control.h"

// Fills in proportion to its value, an unsigned 32-bit number out of a total, on a white track.
class CProgressBar final : public CControl {
public:
    explicit CProgressBar(CViewNode* parent);

    // For the values that follow; 0 stands for 100.
    void SetTotal(UINT32 total) { total_ = total; }

    void ApplyAttributes(UI_ATTRIBUTE_LIST attributes) override;
    void SetShownValue(UI_VALUE value) override;
    void SetState(CONTROL_STATE state) override;
    CViewNode* GetContentNode() override { return GetNode(); }

    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    void UpdateBar();

    CViewNode* const bar_node_;
    UINT32 total_ = 0;
};
