#pragma once

#include "ui/controls/stateful_control.h"

class CButton;
#include "ui/timer.h"

// The time, the date and the weekday from the real-time clock, with a small icon button; 170 x 36. Enter, a click
// and the icon report CONTROL_ACTION_ACTIVATE. The labels start white and take the control's text colours at its first
// look, dark grey where the owner gives none; the icon shows only what the owner gives.
class CClock final : public CStatefulControl {
public:
    explicit CClock(CViewNode* parent);

    void ApplyAttributes(UI_ATTRIBUTE_LIST attributes) override;
    void FireAction() override { ReportIfActionable(CONTROL_ACTION_ACTIVATE); }
    CViewNode* GetContentNode() override;
    void UpdateVisualState() override;
    void SetState(CONTROL_STATE state) override;

    void OnClick(const UI_POINTER_EVENT& event) override;
    void OnPointerOver(const UI_POINTER_EVENT& event) override;
    void OnPointerLeave(const UI_POINTER_EVENT& event) override;
    bool OnKey(SETUP_ACTION action) override { return FireOnSelect(action); }
    void OnTimer() override;

private:
    std::optional<IMAGE_REF> FindIcon(UI_ATTR_ID id) const;
    void PlaceLabels();

    CTextElement* const date_label_;
    CTextElement* const time_label_;
    CTextElement* const weekday_label_;
    CButton* const icon_button_;
    CTimer timer_;
};
