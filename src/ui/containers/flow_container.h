#pragma once

#include "ui/control.h"

class CFlowLayout;

// Lays its children out in rows that wrap. Dragging a child over a neighbour swaps the two.
class CFlowContainer final : public CControl {
public:
    explicit CFlowContainer(CViewNode* parent);

    void ApplyAttributes(UI_ATTRIBUTE_LIST attributes) override;
    CViewNode* GetContentNode() override { return flow_node_; }
    void OnPointerUp(const UI_POINTER_EVENT& event) override;
    bool OnKey(SETUP_ACTION action) override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    CViewNode* flow_node_;
    CFlowLayout* layout_;
};
