#pragma once

#include "ui/controls/captioned_control.h"

// A row whose right end is an action zone, marked by a small indicator while the pointer is over the row. It reports
// CONTROL_ACTION_ACTIVATE with one of the two values below. Enter does nothing.
class CActionItem final : public CCaptionedControl {
public:
    static constexpr UINT64 kZoneAction = 0;  // A click in the zone, or Delete.
    static constexpr UINT64 kRowAction = 3;   // The third button elsewhere on the row, or F4.

    explicit CActionItem(CViewNode* parent);

    void ApplyAttributes(UI_ATTRIBUTE_LIST attributes) override;
    void SetText(std::u16string_view text) override;
    void FireAction() override;
    void UpdateVisualState() override;

    void OnClick(const UI_POINTER_EVENT& event) override;
    void OnThirdButton(const UI_POINTER_EVENT& event) override;
    void OnPointerOver(const UI_POINTER_EVENT& event) override;
    void OnPointerLeave(const UI_POINTER_EVENT& event) override;
    bool OnKey(SETUP_ACTION action) override;
    void OnFocusLost() override;

protected:
    void ApplyLabelAttribute(const UI_ATTRIBUTE& attribute) override;

private:
    bool InActionZone(const UI_POINTER_EVENT& event) const;
    bool InIndicatorZone(const UI_POINTER_EVENT& event) const;

    CViewNode* const indicator_node_;
    UINT16 indicator_id_ = 0;
    UINT16 hot_indicator_id_ = 0;
    bool indicator_hot_ = false;
    // What the label's alpha returns to in every look but the highlighted one.
    UINT8 saved_label_alpha_ = label_node_->GetAlpha();
};
