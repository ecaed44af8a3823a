#include "ui/controls/stateful_control.h"

#include "ui/theme.h"

CStatefulControl::CStatefulControl(CViewNode* parent) : CControl(parent) {}

void CStatefulControl::SetState(CONTROL_STATE state) {
    CControl::SetState(state);
    if (state != CONTROL_STATE_HIDDEN) {
        UpdateVisualState();
    }
}

void CStatefulControl::OnPointerOver(const UI_POINTER_EVENT& event) {
    if (AcceptsPointerOver()) {
        CControl::OnPointerOver(event);
        UpdateVisualState();
    }
}

void CStatefulControl::OnPointerLeave(const UI_POINTER_EVENT& event) {
    if (IsOperable()) {
        CControl::OnPointerLeave(event);
        UpdateVisualState();
    }
}

void CStatefulControl::OnFocusGained() {
    CControl::OnFocusGained();
    UpdateVisualState();
}

void CStatefulControl::OnFocusLost() {
    CControl::OnFocusLost();
    UpdateVisualState();
}

void CStatefulControl::ReportIfActionable(UINT32 action, UI_VALUE value) {
    if (IsActionable()) {
        Report(action, std::move(value));
    }
}

void CStatefulControl::ReportHover(bool entered) {
    ReportIfActionable(entered ? CONTROL_ACTION_HOVER_ENTER : CONTROL_ACTION_HOVER_LEAVE,
                       UI_VALUE::FromInteger(entered ? 0 : 1));
}

bool CStatefulControl::FireOnSelect(SETUP_ACTION action) {
    if (action != SETUP_ACTION_SELECT) {
        return CControl::OnKey(action);
    }
    FireAction();
    return true;
}

void CStatefulControl::UseFieldLook() {
    border_colors_ = {theme::kOutline, theme::kFocusRing, theme::kOutlineDisabled, theme::kOutlineHover,
                      theme::kFocusRing};
    fill_colors_ = {theme::kField, theme::kField, theme::kFieldDisabled, theme::kFieldHover, theme::kFieldHover};
    CControl::UpdateVisualState();
    SetInset(0);
    SetCornerRadius(theme::kCornerRadius);
    GetNode()->SetDrawFill(true);
    GetNode()->SetDrawBorder(true);
}

void CStatefulControl::ApplyStateBackground(VISUAL_STATE state) {
    if (background_colors_[state] != 0 || state == VISUAL_NORMAL) {
        GetNode()->SetBackgroundColor(background_colors_[state]);
    }
}
