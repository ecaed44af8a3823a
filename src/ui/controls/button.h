#pragma once

#include "ui/controls/captioned_control.h"

// A push button. It reports CONTROL_ACTION_ACTIVATE, changes of the focus and, when asked, of the hover.
class CButton final : public CCaptionedControl {
public:
    explicit CButton(CViewNode* parent) : CCaptionedControl(parent) {}

    void ApplyAttributes(UI_ATTRIBUTE_LIST attributes) override;
    void FireAction() override;
    void UpdateVisualState() override;

    // The same text colour in every state but the disabled one.
    void SetTextColor(UINT32 color);
    // Each of these changes only what it names; the next UpdateVisualState shows it.
    void SetStateTextColor(VISUAL_STATE state, UINT32 color);
    void SetNormalBackground(UINT32 color) { background_colors_[VISUAL_NORMAL] = color; }
    void SetTextFont(const EFI_GUID& font);
    void SetTextSize(int size);
    // An image id of 0 names a whole-image file.
    void SetHoverImage(const EFI_GUID& guid, UINT16 id) { SetHoverImageRef(guid, id); }
    void SetFocusedImage(const EFI_GUID& guid, UINT16 id) { SetFocusedImageRef(guid, id); }
    // The picture of any state, for an owner that passes its own on.
    void SetStateImage(VISUAL_STATE state, const IMAGE_REF& image) {
        CControl::SetStateImage(state, image.Package, image.Id);
    }

    void OnClick(const UI_POINTER_EVENT& event) override;
    void OnPointerOver(const UI_POINTER_EVENT& event) override;
    void OnPointerLeave(const UI_POINTER_EVENT& event) override;
    bool OnKey(SETUP_ACTION action) override { return FireOnSelect(action); }
    void OnFocusGained() override;
    void OnFocusLost() override;

private:
    void ReportHoverIfAsked(bool entered);

    bool activate_on_focus_ = false;
    bool fire_when_not_focusable_ = false;
    bool report_hover_ = false;
    // What the label's alpha returns to in every look but the highlighted one, whoever faded it meanwhile.
    UINT8 saved_label_alpha_ = label_node_->GetAlpha();
};
