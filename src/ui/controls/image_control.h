#pragma once

#include "ui/controls/stateful_control.h"

// A control that shows pictures on two nodes of its own size, one above the other.
class CImageControl : public CStatefulControl {
public:
    CViewNode* GetContentNode() override { return image_node_; }

    void OnWidthChanged() override;
    void OnHeightChanged() override;

protected:
    explicit CImageControl(CViewNode* parent);

    // The background colour that the page gives goes under the picture.
    void ApplyPictureBackground();

    CViewNode* const image_node_;
    CViewNode* const overlay_node_;
};
