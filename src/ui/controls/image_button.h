#pragma once

#include "ui/controls/image_control.h"

// A button drawn with pictures alone, with a selected state that its owner toggles. All come from the normal package:
//   UI_ATTR_IMAGE_ID                normal
//   UI_ATTR_FOCUSED_IMAGE_ID        hovered or focused; laid over the next one when selected and focused
//   UI_ATTR_HOVER_IMAGE_ID          selected
//   UI_ATTR_HOVER_FOCUSED_IMAGE_ID  selected and hovered
// Without a normal picture it is the theme's check box.
class CImageButton final : public CImageControl {
public:
    explicit CImageButton(CViewNode* parent) : CImageControl(parent) {}

    bool IsSelected() const { return selected_; }
    void SetSelected(bool selected);

    void ApplyAttributes(UI_ATTRIBUTE_LIST attributes) override;
    void FireAction() override;
    void UpdateVisualState() override;

    void OnClick(const UI_POINTER_EVENT& event) override;
    bool OnKey(SETUP_ACTION action) override { return FireOnSelect(action); }

private:
    std::optional<IMAGE_REF> PictureOf(VISUAL_STATE role) const;

    bool selected_ = false;
};
