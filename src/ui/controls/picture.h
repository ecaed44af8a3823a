#pragma once

#include "ui/controls/image_control.h"

// A picture or a plain colour. The hovered picture is laid over the normal one.
class CPicture : public CImageControl {
public:
    explicit CPicture(CViewNode* parent) : CImageControl(parent) {}

    void ApplyAttributes(UI_ATTRIBUTE_LIST attributes) override;
    void UpdateVisualState() override;
};
