#pragma once

#include "ui/control.h"

// A horizontal rule in the middle of its height, in the normal text colour: dark grey, as every control's text starts,
// until a page gives its own.
class CSeparator final : public CControl {
public:
    explicit CSeparator(CViewNode* parent);

    void ApplyAttributes(UI_ATTRIBUTE_LIST attributes) override;
    CViewNode* GetContentNode() override { return line_node_; }

    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    CViewNode* const line_node_;
};
